// The scratch card in a real window: a mouse drag across the card shows the picture under
// it along the drag's path on the screen (the edited texture reaches the screen), while the
// silver stays everywhere else.

#include "WindowFixture.h"

#include "content/minis/ScratchScene.h"
#include "content/scenes/GameScenes.h"
#include "minis/draw.h"
#include "platform/scene/SceneManager.h"

using namespace engine;
using namespace window_test;

namespace {

class MiniScenesWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    GameScenes::RegisterContent();
    SceneManager::SetBuildList(GameScenes::BuildList());
  }
  // Window pixel (bottom-left origin) over a world point.
  static Vector2 At(Vector3 world) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The left mouse button at a window pixel (bottom-left origin).
  static void Push(Uint32 type, Vector2 p) {
    testing_support::PushMouse(type, static_cast<int>(p.x), Screen::height() - 1 - static_cast<int>(p.y));
  }
  // The silver layer is grey with a blue cast; the picture under it is not.
  static bool Silver(const Rgba& p) {
    return std::abs(p.r - p.g) < 12 && p.b >= p.r && p.r > 150 && p.r < 225;
  }
};

TEST_F(MiniScenesWindow, ADragAcrossTheCardShowsThePictureAlongItsPath) {
  SceneManager::LoadScene(ScratchScene::kSceneName);
  for (int i = 0; i < 5; ++i) Frame();
  const Transform* card = GameObject::Find("ScratchLayer")->transform();
  const Vector3 c = card->position();
  const float w = ScratchScene::kCardWidth / ScratchScene::kPixelsPerUnit;
  const Vector2 from = At(c + Vector3(-0.35f * w, -0.2f, 0)), to = At(c + Vector3(0.35f * w, -0.2f, 0));
  const Vector2 mid = (from + to) * 0.5f;
  const Vector2 off = At(c + Vector3(0, 0.3f * ScratchScene::kCardHeight / ScratchScene::kPixelsPerUnit, 0));
  ASSERT_TRUE(Silver(Pixel(static_cast<int>(mid.x), static_cast<int>(mid.y)))) << Pixel(int(mid.x), int(mid.y));

  Push(SDL_MOUSEMOTION, from);
  Frame();
  Push(SDL_MOUSEBUTTONDOWN, from);
  Frame();
  for (int i = 1; i <= 4; ++i) {  // four big steps: the capsules between them leave no gap
    Push(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / 4));
    Frame();
  }
  Push(SDL_MOUSEBUTTONUP, to);
  Frame();
  Frame();
  EXPECT_GT(GameObject::Find("ScratchLayer")->GetComponent<draw>()->erasedPixels(), 0);
  for (float k : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
    const Vector2 p = from + (to - from) * k;
    const Rgba px = Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_FALSE(Silver(px)) << "the picture shows at " << k << " of the drag: " << px;
  }
  const Rgba still = Pixel(static_cast<int>(off.x), static_cast<int>(off.y));
  EXPECT_TRUE(Silver(still)) << "the silver stays off the path: " << still;
}

}  // namespace
