// A whole tutorial run, played frame by frame by a small bot through the touch screen: the
// prompt of each lesson pauses the run until its move is made, three clean passes per
// lesson, a hit that does not count, the zone changes, the closing prompt and
// FinishTutorial. Also the prompt and pass points within a segment.

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "character/RunnerTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace runner_test;
using engine::Debug;
using engine::Input;

namespace {

class TutorialRunTest : public RunnerFixture {
 protected:
  enum class Move { Left, Right, Up, Down };

  // The nearest obstacles still ahead of the body (same z), with the lanes they block.
  struct Ahead {
    bool any = false;
    float distance = 0;  // from the body to the obstacles' middle, world units
    bool blocked[3] = {false, false, false};
    bool low = false, high = false;  // to jump over, to slide under
  };
  Ahead NextObstacles() const {
    Ahead a;
    const float z = BodyZ();
    float best = 1e9f;
    std::vector<engine::BoxCollider*> group;
    for (const auto& seg : track->segments()) {
      if (!seg || !seg->objectRoot) continue;
      engine::Transform* root = seg->objectRoot.get();
      for (int i = 0; i < root->childCount(); ++i) {
        auto* box = root->GetChild(i)->gameObject()->GetComponent<engine::BoxCollider>();
        if (!box || !box->isActiveAndEnabled()) continue;
        const engine::Bounds b = box->bounds();
        if (b.max().z < z - 0.3f) continue;  // passed
        const float d = b.center.z - z;
        if (d < best - 0.5f) {
          best = d;
          group.clear();
        }
        if (std::fabs(d - best) <= 0.5f) group.push_back(box);
      }
    }
    if (group.empty()) return a;
    a.any = true;
    a.distance = best;
    for (auto* box : group) {
      const engine::Bounds b = box->bounds();
      if (b.size().x > 2.5f) {
        a.low = a.low || b.min().y < 0.5f;
        a.high = a.high || b.min().y >= 0.5f;
        for (bool& l : a.blocked) l = true;
      } else {
        for (int lane = 0; lane < 3; ++lane)
          if (std::fabs(LaneX(lane) - b.center.x) < 0.5f) a.blocked[lane] = true;
      }
    }
    return a;
  }

  // The bot: makes the prompt's move, dodges barriers, jumps low bars and slides under high
  // ones; `skipJump` leaves that many low bars (counted from the first) to hit instead.
  void Bot() {
    if (step > 0) {  // a swipe in progress: down, moved, up on three frames
      const Vector2 d = moveDelta(current);
      if (step == 2) Input::FeedTouchMove(0, ScreenCentre() + d);
      if (step == 1) Input::FeedTouchUp(0, ScreenCentre() + d);
      --step;
      return;
    }
    if (engine::AudioListener::pause()) {
      if (Shown(game->sideSlideTuto.get()) && !prompted[0]) Queue(Move::Left, 0);
      if (Shown(game->upSlideTuto.get()) && !prompted[1]) Queue(Move::Up, 1);
      if (Shown(game->downSlideTuto.get()) && !prompted[2]) Queue(Move::Down, 2);
      return;
    }
    if (!controller->isRunning()) return;
    const Ahead a = NextObstacles();
    if (!a.any || a.distance > 6.0f) return;
    if (a.low || a.high) {
      if (a.distance > 1.6f || controller->isJumping() || controller->isSliding()) return;
      if (a.low && skippedBars < skipJump) {
        if (lastSkipped != a.distance) ++skippedBars;
        lastSkipped = a.distance;
        return;
      }
      Queue(a.low ? Move::Up : Move::Down, -1);
      return;
    }
    const int lane = controller->currentLane();
    if (!a.blocked[lane]) return;
    for (int d : {1, 2})
      for (int dir : {-1, 1})
        if (lane + dir * d >= 0 && lane + dir * d <= 2 && !a.blocked[lane + dir * d]) {
          Queue(dir < 0 ? Move::Left : Move::Right, -1);
          return;
        }
  }
  void Queue(Move m, int prompt) {
    if (prompt >= 0) prompted[prompt] = true;
    current = m;
    step = 2;
    Input::FeedTouchDown(0, ScreenCentre());
  }
  static Vector2 moveDelta(Move m) {
    switch (m) {
      case Move::Left: return {-150, 0};
      case Move::Right: return {150, 0};
      case Move::Up: return {0, 150};
      default: return {0, -150};
    }
  }

  Move current = Move::Left;
  int step = 0;
  bool prompted[3] = {false, false, false};
  int skipJump = 0, skippedBars = 0;
  float lastSkipped = -1;
};

TEST_F(TutorialRunTest, AFirstPlayerIsTaughtLanesJumpsAndSlidesAndFinishesOnce) {
  Build(false);
  skipJump = 1;  // the first low bar is hit: it does not count
  std::vector<std::string> counter, prompts;
  std::vector<int> levels;
  int hitsSeen = 0;
  bool wasHit = false;
  everyFrame = [&] {
    Bot();
    const std::string& text = game->tutorialValidatedObstacles->text;
    if (counter.empty() || counter.back() != text) counter.push_back(text);
    const int level = controller->currentTutorialLevel;
    if (levels.empty() || levels.back() != level) levels.push_back(level);
    for (auto* p : {game->sideSlideTuto.get(), game->upSlideTuto.get(), game->downSlideTuto.get(),
                    game->finishTuto.get()})
      if (Shown(p) && (prompts.empty() || prompts.back() != p->name())) prompts.push_back(p->name());
    if (body->tutorialHitObstacle() && !wasHit) ++hitsSeen;
    wasHit = body->tutorialHitObstacle();
  };
  ASSERT_TRUE(RunUntil([&] { return Shown(game->finishTuto.get()); }, 30 * 240));

  EXPECT_EQ(prompts, (std::vector<std::string>{"SideSlideTuto", "UpSlideTuto", "DownSlideTuto", "FinishTuto"}));
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3}));
  const std::vector<std::string> lesson{"0/3", "1/3", "2/3", "Passed!"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), lesson.begin(), lesson.end());
  EXPECT_EQ(counter, expected);
  EXPECT_EQ(hitsSeen, 1);
  EXPECT_EQ(controller->currentLife(), 3);  // tutorial hits cost nothing
  EXPECT_EQ(track->currentZone(), 0);
  EXPECT_TRUE(engine::AudioListener::pause());  // the closing prompt holds the run

  // Its control ends the tutorial for good.
  Debug::ClearLines();
  everyFrame = nullptr;
  game->finishTuto->GetComponentInChildren<engine::Button>()->Press();
  EXPECT_TRUE(PlayerData::instance()->tutorialDone);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_TRUE(Debug::Logged(engine::LogLevel::Error, "Can't find the state named Loadout"));
  PlayerData::instance()->tutorialDone = false;
  PlayerData::instance()->Read();
  EXPECT_TRUE(PlayerData::instance()->tutorialDone);  // saved
}

TEST_F(TutorialRunTest, ThePromptShowsATenthBeforeTheObstacleAndThePassCountsAtFiveHundredths) {
  Build(false);
  // The first segment's obstacle stands at 0.5 of 20 units.
  float promptAt = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (Shown(game->sideSlideTuto.get()) && promptAt < 0)
      promptAt = track->currentSegmentDistance() / kSegmentLength;
    return promptAt >= 0;
  }, 400));
  EXPECT_GT(promptAt, 0.4f);
  EXPECT_LT(promptAt, 0.4f + 0.2f / kSegmentLength + 1e-3f);  // within a frame's travel
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_FALSE(Shown(game->pauseButton.get()));
  EXPECT_FALSE(Shown(game->wholeUI.get()));

  // A wrong move (a jump is not taught yet) leaves the prompt up; the lesson's move clears it.
  SwipeUp();
  EXPECT_TRUE(Shown(game->sideSlideTuto.get()));
  SwipeLeft();
  Frame();
  EXPECT_FALSE(Shown(game->sideSlideTuto.get()));
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_TRUE(Shown(game->pauseButton.get()));  // Resume always shows it

  float passAt = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (game->tutorialValidatedObstacles->text == "1/3" && passAt < 0)
      passAt = track->currentSegmentDistance() / kSegmentLength;
    return passAt >= 0;
  }, 200));
  EXPECT_GT(passAt, 0.55f);
  EXPECT_LT(passAt, 0.55f + 0.2f / kSegmentLength + 1e-3f);
}

TEST_F(TutorialRunTest, LosingFocusInATutorialWaitsForThePlayer) {
  Build(false);
  RunUntilMoving();
  Frames(5);
  ASSERT_FALSE(engine::AudioListener::pause());
  e.SendApplicationFocus(false);
  Frames(10);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_TRUE(Shown(game->pauseMenu.get()));
  game->Resume();
  // The lesson's prompt is still to come.
  EXPECT_TRUE(RunUntil([&] { return Shown(game->sideSlideTuto.get()); }, 300));
}

TEST_F(TutorialRunTest, QuittingATutorialHalfWayStartsItOverNextTime) {
  Build(false);
  controller->currentTutorialLevel = 2;  // as if two lessons were done
  game->QuitToLoadout();
  EXPECT_FALSE(PlayerData::instance()->tutorialDone);
  // The next run (the loadout would start it) is a tutorial from its first lesson.
  manager->SwitchState("Game");
  EXPECT_TRUE(game->isTutorialRun());
  EXPECT_EQ(controller->currentTutorialLevel, 0);
  EXPECT_EQ(game->tutorialValidatedObstacles->text, "0/3");
  EXPECT_TRUE(RunUntil([&] { return Shown(game->sideSlideTuto.get()); }, 400));
}

}  // namespace
