// Runs recorded through the real game (the runner scene with the game's own content, played
// by UI scripts or the autopilot, on frames of uneven length as a window gives them), then
// played back in another engine in the scene "Replay": the same run to the point (score,
// distance, fishbones, premium, lives, and what the character met), with the watching paused
// on the way, and without a file of the player's touched.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ReplayTestSupport.h"
#include "bot/RunTally.h"
#include "bot/RunnerBot.h"
#include "character/CharacterCollider.h"
#include "character/CharacterDatabase.h"
#include "character/CharacterInputController.h"
#include "character/ConsumableDatabase.h"
#include "content/replay/ReplayScene.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "flow/GameOverState.h"
#include "flow/LoadoutState.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "replay/RunRecorder.h"
#include "support/HeadlessReplay.h"
#include "support/ScratchFolder.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"

using namespace engine;

namespace {

// Frames as a window gives them: of uneven length, the pattern repeating.
const std::vector<float> kFrameTimes = {1 / 30.0f, 0.041f, 0.027f, 1 / 30.0f, 0.052f, 0.019f, 0.035f};

// What a run came to, as the game and the tally on the character's body count it.
struct Came {
  Replay::Outcome outcome;
  RunTally::Counts tally;
};

Replay::Outcome Live() {
  Replay::Outcome o;
  const TrackManager* tm = TrackManager::instance();
  const CharacterInputController* c = CharacterInputController::Of(tm);
  if (tm) {
    o.score = tm->score();
    o.distance = tm->worldDistance();
  }
  if (c) {
    o.coins = c->coins();
    o.premium = c->premium();
    o.lives = c->currentLife();
  }
  return o;
}

RunTally::Counts TallyNow() {
  const CharacterInputController* c = CharacterInputController::Of(TrackManager::instance());
  const CharacterCollider* body = c ? c->characterCollider.get() : nullptr;
  const RunTally* t = body ? body->gameObject()->GetComponent<RunTally>() : nullptr;
  return t ? t->counts() : RunTally::Counts{};
}

void AddTally(const RunnerScene::Parts& parts) {
  if (CharacterCollider* body = parts.controller->characterCollider.get())
    body->gameObject()->AddComponent<RunTally>()->controller = parts.controller;
}

struct Case {
  const char* name;
  const char* script;      // what the player does
  bool tutorialDone = true;
  int32_t premium = 0;
  ConsumableType powerup = ConsumableType::NONE;  // two in stock, one chosen in the loadout
  bool runAtOnce = false;  // the run state first, as alley-sim without a script
  bool bot = false;
  bool finished = false;   // the run reaches the result screen
  bool oneRun = true;      // the session holds that one run (the tally is the run's)
  bool bestKept = finished;  // a run of the session reached the result screen
  int32_t seed = 11;
};

// The case's name where a test names its parameter.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReplayRunTest : public testing::TestWithParam<Case> {
 protected:
  // Plays the case in a fresh engine; what the run came to, its replay in `path`.
  Came Record(const Case& c, const std::string& dataDir) {
    Engine engine;
    Application::SetPersistentDataPath(dataDir);
    Screen::SetSize(720, 1280);
    PlayerData::Create();
    PlayerData* pd = PlayerData::instance();
    pd->tutorialDone = c.tutorialDone;
    pd->premium = c.premium;
    if (c.powerup != ConsumableType::NONE) pd->consumables[c.powerup] = 2;
    EXPECT_TRUE(pd->Save());
    GameScenes::RegisterContent();
    const Case copy = c;
    SceneManager::SetBuildList(GameScenes::BuildListWith(RunnerScene::kSceneName, [copy] {
      RunnerScene::Parts parts = RunnerScene::BuildAll();
      if (copy.runAtOnce) parts.manager->states = {parts.game, parts.loadout, parts.gameOver};
      parts.track->setTrackSeed(copy.seed);
      AddTally(parts);
      if (copy.bot) {
        auto* bot = GameObject::Create("Autopilot")->AddComponent<RunnerBot>();
        bot->trackManager = parts.track;
        bot->controller = parts.controller;
        bot->gameState = parts.game;
      }
    }));
    SceneManager::LoadScene(RunnerScene::kSceneName);
    replay_test::Host host(engine, kFrameTimes);
    if (c.powerup != ConsumableType::NONE) {
      // The loadout's power-up selector, one step on: the stock's only kind.
      for (int i = 0; i < 200 && !(CharacterDatabase::loaded() && ThemeDatabase::loaded()); ++i) host.Frame();
      auto* loadout = dynamic_cast<LoadoutState*>(GameManager::instance()->FindState("Loadout"));
      EXPECT_NE(loadout, nullptr);
      if (loadout) loadout->ChangeConsumable(1);
      EXPECT_EQ(loadout ? loadout->powerupToUse() : ConsumableType::NONE, c.powerup);
    }
    EXPECT_TRUE(replay_test::RunScript(host, c.script));
    Came came{Live(), TallyNow()};
    if (RunRecorder* recorder = RunRecorder::instance()) recorder->Finish();
    return came;
  }

  // Plays the replay at `path` in a fresh engine with a data folder of its own, pausing
  // the watching for `pauseFrames` frames half way.
  Came Play(const std::string& path, const std::string& dataDir, int pauseFrames, ReplayPlayer::Phase& phase,
            std::string& difference) {
    Engine engine;
    Application::SetPersistentDataPath(dataDir);
    Screen::SetSize(1080, 1920);  // the replay takes the screen it was recorded on
    GameScenes::RegisterContent();
    ReplayPlayer* player = nullptr;
    std::vector<SceneEntry> list = GameScenes::BuildList();
    for (SceneEntry& e : list)
      if (e.name == ReplayScene::kSceneName)
        e.builder = [&player] {
          ReplayScene::Parts parts = ReplayScene::Build();
          parts.player->leaveTo.clear();
          AddTally(parts.runner);
          player = parts.player;
        };
    SceneManager::SetBuildList(std::move(list));
    testing_support::LoadReplayForCheck(path);
    EXPECT_NE(player, nullptr);
    if (!player) return {};
    const int limit = static_cast<int>(player->replay().frameCount()) + 900;
    bool paused = false;
    for (int f = 0; f < limit; ++f) {
      const ReplayPlayer::Phase p = player->phase();
      if (p == ReplayPlayer::Phase::Ended || p == ReplayPlayer::Phase::Failed) break;
      if (!paused && pauseFrames > 0 && player->framesPlayed() == player->replay().frameCount() / 2) {
        // Paused half way: the game stands still, and no frame of it runs.
        paused = true;
        player->Pause();
        const double time = Time::time();
        const int64_t held = engine.heldFrames();
        for (int i = 0; i < pauseFrames; ++i) engine.Frame(1 / 30.0f);
        EXPECT_EQ(Time::time(), time);
        EXPECT_EQ(engine.heldFrames(), held + pauseFrames);
        player->Resume();
      }
      engine.Frame(1 / 30.0f);  // the real frame time: the replay runs its own
    }
    phase = player->phase();
    difference = player->difference();
    return {Live(), TallyNow()};
  }
};

TEST_P(ReplayRunTest, ARecordedRunPlaysBackTheSameInAnotherEngine) {
  const Case& c = GetParam();
  testing_support::ScratchFolder folder("alley-replay");
  ASSERT_FALSE(folder.path().empty());
  const std::string recordDir = folder.path() + "/record", playDir = folder.path() + "/play";
  std::filesystem::create_directories(recordDir);
  std::filesystem::create_directories(playDir);

  const Came recorded = Record(c, recordDir);
  const std::string last = recordDir + "/replays/last.run";
  Replay kept;
  std::string why;
  ASSERT_TRUE(Replay::Read(last, kept, why)) << why;
  EXPECT_EQ(kept.finished, c.finished);
  EXPECT_EQ(std::filesystem::exists(recordDir + "/replays/best.run"), c.bestKept);
  EXPECT_EQ(kept.outcome.score, recorded.outcome.score);
  EXPECT_EQ(kept.outcome.distance, recorded.outcome.distance);
  EXPECT_GT(kept.outcome.distance, 20.0f) << "the run went somewhere";

  ReplayPlayer::Phase phase = ReplayPlayer::Phase::Waiting;
  std::string difference;
  const Came played = Play(last, playDir, 45, phase, difference);
  EXPECT_EQ(phase, ReplayPlayer::Phase::Ended);
  EXPECT_EQ(difference, "");
  EXPECT_EQ(played.outcome.score, kept.outcome.score);
  EXPECT_EQ(played.outcome.distance, kept.outcome.distance);
  EXPECT_EQ(played.outcome.coins, kept.outcome.coins);
  EXPECT_EQ(played.outcome.premium, kept.outcome.premium);
  EXPECT_EQ(played.outcome.lives, kept.outcome.lives);
  if (c.oneRun) {
    EXPECT_EQ(played.tally.fishbones, recorded.tally.fishbones);
    EXPECT_EQ(played.tally.premium, recorded.tally.premium);
    EXPECT_EQ(played.tally.powerupsPicked, recorded.tally.powerupsPicked);
    EXPECT_EQ(played.tally.powerupsUsed, recorded.tally.powerupsUsed);
    EXPECT_EQ(played.tally.hits.size(), recorded.tally.hits.size());
    for (size_t i = 0; i < played.tally.hits.size() && i < recorded.tally.hits.size(); ++i)
      EXPECT_EQ(played.tally.hits[i].count, recorded.tally.hits[i].count) << recorded.tally.hits[i].name;
  }
  // Watching kept to a stand-in record: its data folder holds nothing.
  EXPECT_TRUE(std::filesystem::is_empty(playDir));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReplayRunTest,
    testing::Values(
        Case{.name = "TheAutopilot", .script = "wait 40", .runAtOnce = true, .bot = true},
        Case{.name = "SwipesKeysAndAPauseToTheResultScreen",
             .script = R"(wait-for text "Run!" 5
                tap "Run!"
                wait-for state Game 1
                wait-for text "2m" 15
                swipe left
                wait 0.8
                key Escape
                wait-for text "Paused" 1
                wait 1.5
                tap "Resume"
                wait 0.6
                key RightArrow
                wait 0.7
                swipe up
                wait 1.1
                axis Horizontal 1 0.3
                wait 0.9
                key DownArrow
                wait-for text "Second chance?" 90
                tap "Give up"
                wait-for state GameOver 3)",
             .finished = true},
        Case{.name = "APowerUpCarriedAndASecondChanceTaken",
             .script = R"(wait-for text "Run!" 5
                tap "Run!"
                wait-for state Game 1
                wait-for text "Second chance?" 90
                tap "Continue for 3 premium"
                wait-for state GameOver 90)",
             .premium = 5,
             .powerup = ConsumableType::COIN_MAG,
             .finished = true},
        // The first run leaves the track its spawner's timers and last template: the second
        // run's power-ups and premium items fall where they did only when the replay starts
        // from them too.
        Case{.name = "TheSecondRunOfASessionQuitFromThePauseMenu",
             .script = R"(wait-for text "Run!" 5
                tap "Run!"
                wait-for state Game 1
                wait-for text "Second chance?" 90
                tap "Give up"
                wait-for state GameOver 3
                tap "Run again"
                wait-for state Game 2
                wait-for text "2m" 15
                swipe left
                wait 2
                swipe right
                wait 3
                swipe up
                wait 2
                key LeftArrow
                wait 2
                key Escape
                wait-for text "Quit the run" 1
                tap "Quit the run"
                wait-for state Loadout 2)",
             .oneRun = false,
             .bestKept = true,
             .seed = 7},
        // The first run is quit in the middle of a slide: the second starts standing, as its
        // replay in a new scene does (it used to begin still low, sliding until the first
        // run's distance, and its obstacles passed over it).
        Case{.name = "TheRunAfterOneQuitInTheMiddleOfASlide",
             .script = R"(wait-for text "Run!" 5
                tap "Run!"
                wait-for state Game 1
                wait-for text "60m" 30
                key DownArrow
                key Escape
                wait-for text "Quit the run" 1
                tap "Quit the run"
                wait-for state Loadout 2
                wait-for text "Run!" 5
                tap "Run!"
                wait-for state Game 2
                wait-for text "Second chance?" 90
                tap "Give up"
                wait-for state GameOver 3)",
             .finished = true,
             .oneRun = false,
             .bestKept = true,
             .seed = 7},
        Case{.name = "AOneLifeChallengeEndingInTheLoadout",
             .script = R"(wait-for text "Run!" 5
                tap "Challenges"
                wait-for text "One life" 1
                tap "One life"
                tap "Run!"
                wait-for state Game 1
                wait 3
                swipe left
                wait-for state Loadout 90)"},
        Case{.name = "ATutorialRunLeftInTheMiddle",
             .script = R"(wait-for text "Run!" 5
                tap "Run!"
                wait-for state Game 1
                wait-for text "Swipe left or right to change lanes" 30
                swipe left
                wait-for text "1/3" 3
                wait 4)",
             .tutorialDone = false}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
