// The game's own content against the tuned values: a small bot plays the tutorial theme to
// its end through the touch screen, and each real obstacle is got past by its move (lane
// change, jump, slide) at the lowest and the top speed; the road stays under the camera.

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "content/runner/CharacterRig.h"
#include "content/runner/RunnerContent.h"
#include "content/track/ObstacleTemplates.h"
#include "content/track/SegmentTemplates.h"
#include "flow/GameState.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "support/RunnerBot.h"
#include "support/RunnerFixture.h"
#include "track/TrackManager.h"

using namespace runner_test;

namespace {

class RealContentRunTest : public RunnerFixture {
 protected:
  void SetUp() override { RunnerContent::Register(); }
};

TEST_F(RealContentRunTest, TheTutorialCanBePlayedToItsClosingPrompt) {
  Build(false);
  RunnerBot bot(track, controller, game);
  everyFrame = [&] { bot.Step(); };
  ASSERT_TRUE(RunUntil([&] { return Shown(game->finishTuto.get()); }, 30 * 300))
      << "lesson " << controller->currentTutorialLevel << ", counter "
      << game->tutorialValidatedObstacles->text;
  EXPECT_EQ(controller->currentTutorialLevel, 3);
}

// What the camera sees in the middle of the screen's bottom edge: the road's volume (on the
// road's layer) or an obstacle standing on it must be there in every frame, or the bottom of
// the screen shows sky. (The corners may look past the road's edge onto the kerb
// on a bend, which has no volume.)
bool TrackUnderTheScreensBottom() {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::Ray ray = cam->ViewportPointToRay({0.5f, 0.0f, 0.0f});
  return engine::Physics::Raycast(ray.origin, ray.direction, 60.0f,
                                  1 << CharacterCollider::k_ObstacleLayerIndex | 1 << SegmentTemplates::kRoadLayer,
                                  engine::QueryTriggerInteraction::Ignore);
}

// The whole tutorial (segments of 30 units, the longest there are) and a minute of a normal
// run with its bends and shorter segments, past several origin shifts.
class RoadInViewTest : public RealContentRunTest, public testing::WithParamInterface<bool> {};

TEST_P(RoadInViewTest, TheRoadReachesTheBottomOfTheScreenInEveryFrame) {
  const bool tutorialDone = GetParam();
  Build(tutorialDone);
  RunnerBot bot(track, controller, game);
  everyFrame = [&] { bot.Step(); };
  RunUntilMoving();
  int bad = 0;
  float first = 0.0f;
  const int frames = tutorialDone ? 30 * 60 : 30 * 300;
  for (int i = 0; i < frames && !Shown(game->finishTuto.get()); ++i) {
    Frame();
    if (track->isMoving() && !TrackUnderTheScreensBottom() && bad++ == 0) first = track->worldDistance();
  }
  EXPECT_EQ(bad, 0) << "frames without road, the first at " << first << " m";
  if (tutorialDone)
    EXPECT_GT(track->worldDistance(), 300.0f);  // three origin shifts at least
  else
    EXPECT_TRUE(Shown(game->finishTuto.get()));
}

INSTANTIATE_TEST_SUITE_P(TutorialAndNormal, RoadInViewTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NormalRun" : "Tutorial"; });

// The real obstacle templates on a straight test road, head on in the character's lane: each
// is got past by its move made a human reaction ahead of it, at the lowest and at the top
// speed, and is hit without it.
class ObstacleMoveTest : public RunnerFixture, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    RunnerFixture::SetUp();
    ObstacleTemplates::Register();
  }
  // Runs until the speed is at its lowest (just started) or at the top.
  void StartAtSpeed() {
    Build(true);
    RunUntilMoving();
    if (GetParam()) {
      ASSERT_TRUE(RunUntil([&] { return track->speedRatio() >= 1.0f; }, 40 * 30));
    }
  }
  // Places `name` in the character's lane `ahead` units in front of the body, on the road
  // (so that it moves with the world when the origin shifts).
  GameObject* Place(const char* name, float ahead) {
    auto* tmpl = static_cast<GameObject*>(engine::Addressables::Peek(name));
    GameObject* go = engine::Instantiate(tmpl);
    go->transform()->setPosition({LaneX(controller->currentLane()), 0, BodyZ() + ahead});
    OnTheRoad(go);
    return go;
  }
  // From the body's front to the obstacle's front, world units.
  float Gap(GameObject* obstacle) const {
    return obstacle->GetComponentInChildren<engine::BoxCollider>()->bounds().min().z - BodyZ() -
           CharacterRig::kBoxSize.z / 2;
  }
};

TEST_P(ObstacleMoveTest, EachObstacleIsGotPastByItsMoveMadeInTime) {
  StartAtSpeed();
  struct Case {
    const char* obstacle;
    const char* move;  // "none", "up", "down", "left"
    float lead;        // seconds before the body would touch it that the move is made
    bool hit;
  };
  // A move made between a quarter and a tenth of a second ahead gets past; jumping a
  // barricade (1.0 tall) needs the earlier timing.
  const Case cases[] = {
      {ObstacleTemplates::kHurdle, "up", 0.25f, false},      {ObstacleTemplates::kHurdle, "up", 0.1f, false},
      {ObstacleTemplates::kHurdle, "none", 0.1f, true},      {ObstacleTemplates::kOverhead, "down", 0.25f, false},
      {ObstacleTemplates::kOverhead, "down", 0.1f, false},   {ObstacleTemplates::kOverhead, "none", 0.1f, true},
      {ObstacleTemplates::kBarricade, "left", 0.25f, false}, {ObstacleTemplates::kBarricade, "left", 0.1f, false},
      {ObstacleTemplates::kBarricade, "up", 0.25f, false},   {ObstacleTemplates::kBarricade, "none", 0.1f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.obstacle << " " << c.move << " " << c.lead << " s ahead");
    controller->ChangeLane(1 - controller->currentLane());
    Frames(10);
    const int lives = controller->currentLife();
    const float speed = track->speed();
    engine::Handle<GameObject> obstacle = Place(c.obstacle, speed + 1.0f);
    // Swipe so that the move lands `lead` seconds before contact (a swipe acts on its
    // second frame).
    ASSERT_TRUE(RunUntil([&] { return Gap(obstacle.get()) <= speed * (c.lead + kFrame); }, 100));
    ASSERT_EQ(controller->currentLife(), lives);
    const std::string m = c.move;
    if (m == "up") SwipeUp();
    if (m == "down") SwipeDown();
    if (m == "left") SwipeLeft();
    Frames(30);
    EXPECT_EQ(controller->currentLife() < lives, c.hit);
    if (controller->currentLife() < lives) {
      // Back to full speed for the next case once the hit is over.
      controller->setCurrentLife(3);
      ASSERT_TRUE(RunUntil([&] { return !body->isInvincible(); }, 120));
      if (GetParam()) {
        ASSERT_TRUE(RunUntil([&] { return track->speedRatio() >= 1.0f; }, 40 * 30));
      }
    }
    if (obstacle) engine::Object::Destroy(obstacle.get());
  }
}

INSTANTIATE_TEST_SUITE_P(BothSpeedEnds, ObstacleMoveTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TopSpeed" : "LowestSpeed"; });

}  // namespace
