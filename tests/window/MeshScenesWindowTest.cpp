// The two mesh scenes in a real window: real clicks on fruit chop one, and a key press
// sets the runner off through the room of crates; both draw their world.

#include "WindowFixture.h"

#include "content/mesh/FruitBowl.h"
#include "content/mesh/ShatterScene.h"
#include "content/mesh/SliceScene.h"
#include "content/scenes/GameScenes.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"

using namespace engine;
using namespace window_test;
using namespace testing_support;

namespace {

class MeshScenesWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    GameScenes::RegisterContent();
    SceneManager::SetBuildList(GameScenes::BuildList());
  }
  // Distinct colours over a grid of the window: a drawn scene, not an empty clear.
  int Colours() {
    std::vector<int> seen;
    for (int i = 0; i < 20 * 15; ++i) {
      const Rgba p = Pixel(8 + 16 * (i % 20), 8 + 16 * (i / 20));
      const int key = (p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32;
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    }
    return static_cast<int>(seen.size());
  }
};

}  // namespace

// A player points at a fruit and clicks, and tries the next fruit when a chop knocks one
// away instead of cutting it: within four tries a fruit is cut in two.
TEST_F(MeshScenesWindow, ClicksOnFruitChopIt) {
  SceneManager::LoadScene(SliceScene::kSceneName);
  for (int i = 0; i < 45; ++i) Frame();  // the fruit lands; the blade's first second passes
  EXPECT_GE(Colours(), 3);
  FruitBowl* bowl = GameObject::Find("FruitBowl")->GetComponent<FruitBowl>();
  for (int attempt = 0; attempt < 4 && bowl->slices() == 0; ++attempt) {
    const std::vector<GameObject*> fruit = GameObject::FindGameObjectsWithTag("Slicable");
    ASSERT_FALSE(fruit.empty());
    GameObject* target = fruit[static_cast<size_t>(attempt) % fruit.size()];
    const Vector3 s = Camera::main()->WorldToScreenPoint(target->GetComponent<Collider>()->bounds().center);
    const int x = static_cast<int>(s.x), y = 240 - static_cast<int>(s.y);  // window points from the top
    PushMouse(SDL_MOUSEMOTION, x, y);
    Frame();
    Frame();
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    Frame();
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    for (int i = 0; i < 36; ++i) Frame();  // the swing and the blade's cool-down
    bowl->Scan();
  }
  EXPECT_GE(bowl->slices(), 1);
}

TEST_F(MeshScenesWindow, SpaceSetsTheRunnerOffThroughTheRoom) {
  SceneManager::LoadScene(ShatterScene::kSceneName);
  Frame();
  Frame();
  EXPECT_GE(Colours(), 3);
  Transform* player = GameObject::Find("Player")->transform();
  PushKey(true, SDLK_SPACE);
  Frame();
  PushKey(false, SDLK_SPACE);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_GT(player->position().z, 1.5f) << "running forward";
}
