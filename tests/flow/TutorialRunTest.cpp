// A whole tutorial run, played frame by frame by a small bot through the touch screen: the
// prompt of each lesson pauses the run until its move is made, three clean passes per
// lesson, a hit that does not count, the zone changes, the closing prompt and
// FinishTutorial. Also the prompt and pass points within a segment.

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "support/FakeState.h"
#include "support/RunnerBot.h"
#include "support/RunnerFixture.h"
#include "track/Obstacle.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

using namespace runner_test;
using engine::Input;

namespace {

class TutorialRunTest : public RunnerFixture, public testing::WithParamInterface<int> {};

TEST_P(TutorialRunTest, AFirstPlayerIsTaughtLanesJumpsAndSlidesAndFinishesOnce) {
  seed = GetParam();
  Build(false);
  RunnerBot bot(track, controller, game);
  bot.skipLowBars = 1;  // the first bar is jumped at the prompt; the next one is run into
  std::vector<std::string> counter, prompts;
  std::vector<int> levels;
  int hitsSeen = 0;
  bool wasHit = false;
  std::string counterAtHit, counterAfterHitPass;
  auto record = [&] {
    const std::string& text = game->tutorialValidatedObstacles->text;
    if (counter.empty() || counter.back() != text) counter.push_back(text);
    const int level = controller->currentTutorialLevel;
    if (levels.empty() || levels.back() != level) levels.push_back(level);
    for (auto* p : {game->sideSlideTuto.get(), game->upSlideTuto.get(), game->downSlideTuto.get(),
                    game->finishTuto.get()})
      if (Shown(p) && (prompts.empty() || prompts.back() != p->name())) prompts.push_back(p->name());
    if (body->tutorialHitObstacle() && !wasHit) {
      ++hitsSeen;
      counterAtHit = text;
    }
    if (!body->tutorialHitObstacle() && wasHit) counterAfterHitPass = text;
    wasHit = body->tutorialHitObstacle();
  };
  everyFrame = [&] {
    bot.Step();
    record();
  };
  ASSERT_TRUE(RunUntil([&] { return Shown(game->finishTuto.get()); }, 30 * 240));
  record();

  EXPECT_EQ(prompts, (std::vector<std::string>{"SideSlideTuto", "UpSlideTuto", "DownSlideTuto", "FinishTuto"}));
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3}));
  const std::vector<std::string> lesson{"0/3", "1/3", "2/3", "Passed!"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), lesson.begin(), lesson.end());
  EXPECT_EQ(counter, expected);
  EXPECT_EQ(hitsSeen, 1);
  EXPECT_EQ(counterAtHit, "1/3");  // the hit bar was the lesson's second
  EXPECT_EQ(counterAfterHitPass, "1/3");  // and passing it counted nothing
  EXPECT_EQ(controller->currentLife(), 3);  // tutorial hits cost nothing
  EXPECT_EQ(track->currentZone(), 0);
  EXPECT_TRUE(engine::AudioListener::pause());  // the closing prompt holds the run

  // Its control ends the tutorial for good.
  everyFrame = nullptr;
  game->finishTuto->GetComponentInChildren<engine::Button>()->Press();
  EXPECT_TRUE(PlayerData::instance()->tutorialDone);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(manager->topState(), loadout);
  PlayerData::instance()->tutorialDone = false;
  PlayerData::instance()->Read();
  EXPECT_TRUE(PlayerData::instance()->tutorialDone);  // saved
}

INSTANTIATE_TEST_SUITE_P(Tracks, TutorialRunTest, testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

TEST_F(RunnerFixture, AHitBetweenLessonsDoesNotSpoilTheNextLessonsFirstPass) {
  Build(false);
  RunnerBot bot(track, controller, game);
  everyFrame = [&] { bot.Step(); };
  ASSERT_TRUE(RunUntil([&] { return game->tutorialValidatedObstacles->text == "Passed!"; }, 30 * 60));
  // Between the lessons an obstacle of the old zone is run into.
  body->setTutorialHitObstacle(true);
  ASSERT_TRUE(RunUntil([&] { return controller->currentTutorialLevel == 1; }, 30 * 30));
  // The jump lesson's first bar (half way along its first segment) is jumped at its prompt
  // and counts as soon as it is passed.
  const TrackSegment* first = track->currentSegment();
  ASSERT_TRUE(RunUntil([&] { return track->currentSegmentDistance() > 0.6f * kSegmentLength; }, 30 * 30));
  ASSERT_EQ(track->currentSegment(), first);
  EXPECT_EQ(game->tutorialValidatedObstacles->text, "1/3");
}

class TutorialPromptTest : public RunnerFixture {};

TEST_F(TutorialPromptTest, ThePromptShowsATenthBeforeTheObstacleAndThePassCountsAtFiveHundredths) {
  Build(false);
  // The first segment's obstacle stands at 0.5 of 20 units.
  float promptAt = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (Shown(game->sideSlideTuto.get()) && promptAt < 0)
      promptAt = track->currentSegmentDistance() / kSegmentLength;
    return promptAt >= 0;
  }, 400));
  EXPECT_GT(promptAt, 0.4f);
  EXPECT_LT(promptAt, 0.4f + 0.4f / kSegmentLength + 1e-3f);  // within two frames' travel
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
  EXPECT_LT(passAt, 0.55f + 0.4f / kSegmentLength + 1e-3f);
}

TEST_F(TutorialPromptTest, ThePromptNamesTheControlsOfTheDeviceLastUsed) {
  // The device used during the countdown, what the lane prompt then says, and a move of
  // that device that answers it.
  struct Case {
    const char* device;
    std::function<void()> use;
    const char* says;
    std::function<void()> answer;
  };
  auto key = [this](engine::KeyCode k) { return [this, k] { Press(k); }; };
  const Case cases[] = {
      {"touch", [this] { Swipe({0, -150}); }, "Swipe left or right", [this] { SwipeLeft(); }},
      {"keyboard", key(engine::KeyCode::LeftShift), "left or right arrow key", key(engine::KeyCode::LeftArrow)},
      {"gamepad", key(engine::KeyCode::JoystickButton6), "d-pad", key(engine::KeyCode::JoystickDpadLeft)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    Build(false);
    ASSERT_TRUE(RunUntil([&] { return track->isLoaded(); }, 60));
    c.use();
    ASSERT_TRUE(RunUntil([&] { return Shown(game->sideSlideTuto.get()); }, 400));
    const engine::Text* message = game->sideSlideTuto->GetComponentInChildren<engine::Text>();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->text.find(c.says), std::string::npos) << message->text;
    c.answer();
    Frame();
    EXPECT_FALSE(Shown(game->sideSlideTuto.get())) << "the move named answers the prompt";
    game->QuitToLoadout();
    Frame();
  }
  // A prompt already up follows a change of device.
  Build(false);
  ASSERT_TRUE(RunUntil([&] { return Shown(game->sideSlideTuto.get()); }, 400));
  const engine::Text* message = game->sideSlideTuto->GetComponentInChildren<engine::Text>();
  Press(engine::KeyCode::JoystickButton6);
  EXPECT_NE(message->text.find("d-pad"), std::string::npos) << message->text;
  Press(engine::KeyCode::LeftShift);
  EXPECT_NE(message->text.find("arrow key"), std::string::npos) << message->text;
}

TEST_F(TutorialPromptTest, LosingFocusInATutorialWaitsForThePlayer) {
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

TEST_F(TutorialPromptTest, EscapePausesATutorialBeforeItsFirstPromptAndItsMenuQuitsIt) {
  Build(false);
  RunUntilMoving();
  Frames(5);
  ASSERT_FALSE(Shown(game->pauseButton.get())) << "no pause button before the first prompt";
  Press(engine::KeyCode::Escape);
  EXPECT_TRUE(engine::AudioListener::pause());
  ASSERT_TRUE(Shown(game->pauseMenu.get()));
  Press(engine::KeyCode::DownArrow);
  Press(engine::KeyCode::Return);  // "Quit the run"
  EXPECT_EQ(manager->topState(), loadout);
  EXPECT_FALSE(PlayerData::instance()->tutorialDone);
}

TEST_F(TutorialPromptTest, EscapeAtALessonPromptOpensThePauseMenuInItsPlace) {
  using K = engine::KeyCode;
  Build(false);
  RunUntilMoving();
  ASSERT_TRUE(RunUntil([&] { return Shown(game->sideSlideTuto.get()); }, 400));
  Press(K::Escape);
  EXPECT_TRUE(Shown(game->pauseMenu.get()));
  EXPECT_FALSE(Shown(game->sideSlideTuto.get())) << "the menu stands in for the prompt";
  Frames(10);
  EXPECT_TRUE(Shown(game->pauseMenu.get())) << "the prompt does not come back over the menu";
  Press(K::LeftArrow);  // the menu's keys, not the lesson's move
  EXPECT_EQ(controller->currentLane(), 1);
  // "Resume" goes back to the prompt, and the run still waits for the move.
  Press(K::Return);
  EXPECT_FALSE(Shown(game->pauseMenu.get()));
  EXPECT_TRUE(Shown(game->sideSlideTuto.get()));
  EXPECT_TRUE(engine::AudioListener::pause());
  Frames(10);
  EXPECT_TRUE(engine::AudioListener::pause());
  Press(K::LeftArrow);
  Frames(2);
  EXPECT_FALSE(engine::AudioListener::pause()) << "the lesson's move lets the run go on";
  EXPECT_FALSE(Shown(game->sideSlideTuto.get()));
  EXPECT_EQ(controller->currentLane(), 0);
}

// The lesson counter ("1/3") hides while the pause menu is up, however it opened (it stood
// over the menu's "Paused"), and comes back with the run.
TEST_F(TutorialPromptTest, TheLessonCounterHidesUnderThePauseMenu) {
  enum class How { EscapeOnTheWay, LostFocus, EscapeAtAPrompt };
  for (How how : {How::EscapeOnTheWay, How::LostFocus, How::EscapeAtAPrompt}) {
    SCOPED_TRACE(static_cast<int>(how));
    Build(false);
    RunUntilMoving();
    if (how == How::EscapeAtAPrompt) {
      ASSERT_TRUE(RunUntil([&] { return Shown(game->sideSlideTuto.get()); }, 400));
    } else {
      Frames(5);
    }
    ASSERT_TRUE(Shown(game->tutorialValidatedObstacles.get()));
    if (how == How::LostFocus) {
      e.SendApplicationFocus(false);
      Frame();
    } else {
      Press(engine::KeyCode::Escape);
    }
    ASSERT_TRUE(Shown(game->pauseMenu.get()));
    EXPECT_FALSE(Shown(game->tutorialValidatedObstacles.get()));
    Press(engine::KeyCode::Escape);  // "Resume"
    EXPECT_FALSE(Shown(game->pauseMenu.get()));
    EXPECT_TRUE(Shown(game->tutorialValidatedObstacles.get()));
    game->QuitToLoadout();
    Frame();
  }
}

TEST_F(TutorialPromptTest, QuittingATutorialHalfWayStartsItOverNextTime) {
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
