// The window demo reacts to keys and clicks, makes sound and moves, in a real window.

#include "WindowFixture.h"

#include "content/demo/DemoLaneRunner.h"
#include "content/demo/DemoScene.h"
#include "content/demo/DemoStreet.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"

using namespace engine;
using namespace window_test;

namespace {

class DemoSceneTest : public WindowTest {};

void Push(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  SDL_PushEvent(&e);
}

TEST_F(DemoSceneTest, RunnerMovesWithKeysAndTheJumpButtonAndTheStreetScrolls) {
  SceneManager::SetBuildList({{DemoScene::kName, DemoScene::Build}});
  SceneManager::LoadScene(DemoScene::kName);
  Frame();
  Frame();
  auto* runner = GameObject::Find("Runner")->GetComponent<DemoLaneRunner>();
  auto* street = GameObject::Find("Street")->GetComponent<DemoStreet>();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->lane, 1);

  PushKey(SDL_KEYDOWN, SDLK_RIGHT);
  Frame();
  PushKey(SDL_KEYUP, SDLK_RIGHT);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(runner->lane, 2);
  EXPECT_NEAR(runner->transform()->position().x, DemoLaneRunner::kLaneOffset, 1e-4f);

  // A click on the Jump button (window points from the top left).
  const Rect r = GameObject::Find("Jump")->GetComponent<RectTransform>()->worldRect();
  const int x = static_cast<int>(r.center().x), y = 240 - static_cast<int>(r.center().y);
  Push(SDL_MOUSEBUTTONDOWN, x, y);
  Frame();
  Push(SDL_MOUSEBUTTONUP, x, y);
  Frame();
  Frame();
  EXPECT_EQ(runner->jumps, 1);
  EXPECT_EQ(runner->lane, 2) << "a press on the button is no tap on the street";
  EXPECT_GT(runner->transform()->position().y, 0.1f) << "in the air";
  EXPECT_GT(street->distance, 1.0f);

  // A tap on the left half of the street changes lane to the left.
  Push(SDL_MOUSEBUTTONDOWN, 40, 100);
  Frame();
  Push(SDL_MOUSEBUTTONUP, 40, 100);
  Frame();
  Frame();
  EXPECT_EQ(runner->lane, 1);
  EXPECT_EQ(runner->laneChanges, 2);
}

}  // namespace
