// The scenes around replays as a player meets them, through the real game in this process:
// the title's demo run after the idle seconds (played by the autopilot, ended at once by any
// input, never touching the save), the best run watched from the result screen and the
// loadout's leaderboard (paused, played to its end or left half way, back where the player
// came from, the save unchanged), and a best run that is missing or damaged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReplayTestSupport.h"
#include "content/menus/AttractScene.h"
#include "content/menus/TitleScene.h"
#include "content/replay/ReplayScene.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"
#include "replay/AttractMode.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "support/ScratchFolder.h"
#include "track/TrackManager.h"

using namespace engine;
using replay_test::Host;
using replay_test::RunScript;

namespace {

// Reads the whole file into memory, so that two states of it can be compared byte for byte. A file
// that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ActiveScene() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name() : std::string();
}

class ReplayScenes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    Application::SetPersistentDataPath(folder.path());
    Screen::SetSize(720, 1280);
    GameScenes::RegisterContent();
    SceneManager::SetBuildList(GameScenes::BuildListWith(RunnerScene::kSceneName, [] {
      RunnerScene::Parts parts = RunnerScene::BuildAll();
      parts.track->setTrackSeed(5);
    }));
  }

  void SaveWith(bool tutorialDone) {
    PlayerData::Create();
    PlayerData::instance()->tutorialDone = tutorialDone;
    PlayerData::instance()->licenceAccepted = true;
    ASSERT_TRUE(PlayerData::instance()->Save());
  }
  // From the loadout, a run of `seconds` quit from the pause menu: replays/last.run.
  void PlayARunAndQuit(int seconds) {
    SaveWith(true);
    SceneManager::LoadScene(RunnerScene::kSceneName);
    ASSERT_TRUE(RunScript(host, "wait-for text \"Run!\" 5\n"
                                "tap \"Run!\"\n"
                                "wait-for state Game 1\n"
                                "wait " + std::to_string(seconds) + "\n"
                                "key Escape\n"
                                "wait-for text \"Quit the run\" 1\n"
                                "tap \"Quit the run\"\n"
                                "wait-for state Loadout 2"));
  }
  std::string save() const { return folder.path() + "/save.bin"; }
  std::string best() const { return folder.path() + "/replays/best.run"; }

  testing_support::ScratchFolder folder{"alley-replay-scenes"};
  Engine engine;
  // Thirty frames to the second of game time. The host counts frames over all scripts of one test
  // and refuses more after 30000, which is 1000 seconds.
  Host host{engine, {1 / 30.0f}};
};

// The first script bounds the idle time from both sides. The title is still there 16 seconds after
// the start because the key at 8 seconds began the count again; 8 + 2.5 = 10.5 seconds after that
// key the demo must be running.
TEST_F(ReplayScenes, TheTitleShowsTheAutopilotsRunWhenLeftAloneAndAnyInputEndsIt) {
  SaveWith(true);
  // One known score gives the demo something to disturb; the end of the test expects it to be the
  // sole entry still.
  PlayerData::instance()->InsertScore(321, "Kit");
  ASSERT_TRUE(PlayerData::instance()->Save());
  SceneManager::LoadScene(TitleScene::kSceneName);
  host.Frame();  // the title's music player has taken the record's volumes (saved once)
  const std::vector<uint8_t> saved = Bytes(save());

  // Touched now and then, the title stays; left alone, it starts the demo.
  ASSERT_TRUE(RunScript(host, R"(wait 8
                                 expect scene Title
                                 key Down
                                 wait 8
                                 expect scene Title
                                 wait 2.5
                                 expect scene Demo
                                 wait-for text "Demo run" 1
                                 expect text "Press any key or tap to play"
                                 wait-for text "5m" 20)"));
  // The run is the autopilot's, on a record that is not the player's.
  EXPECT_TRUE(PlayerData::standIn());
  ASSERT_NE(TrackManager::instance(), nullptr);
  EXPECT_GT(TrackManager::instance()->worldDistance(), 5.0f);
  // Checked apart from the contents, since Bytes gives an empty result for a missing file.
  EXPECT_TRUE(std::filesystem::exists(save()));

  // Any press ends it at once: the next frame is the title's.
  struct Press {
    const char* name;
    // A plain function pointer is enough: the lambdas capture nothing and reach the input through
    // static calls.
    void (*feed)();
  };
  const Press presses[] = {
      {"a key", [] { Input::FeedKey(KeyCode::Space, true); }},
      {"a finger", [] { Input::FeedTouchDown(0, {300, 300}); }},
      {"a gamepad button", [] { Input::FeedKey(KeyCode::JoystickButton0, true); }},
      {"a stick pushed", [] { Input::FeedAxis("Horizontal", -0.9f); }},
      {"the mouse moved", [] {
         // The two positions differ by 60 pixels in x, so the second is a movement even if the
         // pointer already stood at the first.
         Input::FeedMousePosition({100, 100});
         Input::FeedMousePosition({160, 100});
       }},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    // Each kind of input gets a demo of its own, loaded directly to save the idle wait on the
    // title.
    SceneManager::LoadScene(AttractScene::kSceneName);
    ASSERT_TRUE(RunScript(host, "wait 3"));
    ASSERT_EQ(ActiveScene(), AttractScene::kSceneName);
    p.feed();
    host.Frame();
    host.Frame();
    EXPECT_EQ(ActiveScene(), TitleScene::kSceneName);
    EXPECT_FALSE(PlayerData::standIn()) << "the player's record is back";
    // Keys, fingers and the stick stay as they were fed until released. Without this, and the
    // frame after it, the next demo would begin with the last input still held.
    Input::FeedReleaseAll();
    host.Frame();
  }

  // A demo that runs its time out goes back to the title too.
  SceneManager::LoadScene(AttractScene::kSceneName);
  host.Frame();
  std::vector<GameObject*> roots;
  SceneManager::GetActiveScene()->GetRootGameObjects(roots);
  AttractMode* attract = nullptr;
  for (GameObject* g : roots)
    if (!attract) attract = g->GetComponent<AttractMode>();
  ASSERT_NE(attract, nullptr);
  // Shortened while the demo is already running, so the limit has to be read as it plays. The
  // script's 6 seconds leave 2 to spare.
  attract->maxSeconds = 4;
  ASSERT_TRUE(RunScript(host, "wait-for scene Title 6"));

  EXPECT_EQ(Bytes(save()), saved) << "the demo never saves";
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/replays")) << "nor keeps a replay";
  ASSERT_NE(PlayerData::instance(), nullptr);
  ASSERT_EQ(PlayerData::instance()->highscores.size(), 1u);
  EXPECT_EQ(PlayerData::instance()->highscores[0].score, 321);
}

TEST_F(ReplayScenes, TheBestRunIsWatchedFromTheResultScreenAndTheLeaderboard) {
  SaveWith(true);
  SceneManager::LoadScene(RunnerScene::kSceneName);
  ASSERT_TRUE(RunScript(host, R"(wait-for text "Run!" 5
                                 tap "Run!"
                                 wait-for state Game 1
                                 wait-for text "2m" 15
                                 swipe left
                                 wait-for text "Second chance?" 90
                                 tap "Give up"
                                 wait-for state GameOver 3
                                 expect text "Watch the best run"
                                 expect text "Watch")"));
  ASSERT_TRUE(std::filesystem::exists(best()));
  // Read while the finished run's track is still there; the replay scene builds another one.
  const int32_t score = TrackManager::instance()->score();

  // Leaving the screen for the replay files the score as the other ways out do.
  ASSERT_TRUE(RunScript(host, R"(tap "Watch the best run"
                                 wait-for scene Replay 1
                                 wait 2
                                 key P
                                 wait-for text "Replay paused" 1
                                 expect text "Play on"
                                 wait 1
                                 tap "Play on"
                                 wait 1
                                 expect no text "Replay paused"
                                 wait-for text "End of the replay" 120
                                 expect text "The same run, to the point."
                                 expect text "Watch again")"));
  // Taken after the result screen was left, because filing the score changes the record. From here
  // on the file must stay the same.
  const std::vector<uint8_t> saved = Bytes(save());
  ASSERT_NE(PlayerData::instance(), nullptr);
  // A copy, not a reference, so that it stays valid when the record is replaced on a scene change.
  const auto table = PlayerData::instance()->highscores;
  ASSERT_FALSE(table.empty());
  // The record started without scores, so this run's score is the first entry whatever the
  // sorting.
  EXPECT_EQ(table[0].score, score);

  // Back where the player came from, with the record as it was; then from the loadout's
  // leaderboard row, left half way with Escape.
  ASSERT_TRUE(RunScript(host, R"(tap "Leave"
                                 wait-for scene main 1
                                 wait-for text "Run!" 5
                                 tap "Leaderboard"
                                 wait-for text "Watch" 1
                                 tap "Watch"
                                 wait-for scene Replay 1
                                 wait 3
                                 key Escape
                                 wait-for scene main 1
                                 wait-for text "Run!" 5)"));
  EXPECT_EQ(Bytes(save()), saved) << "watching never saves";
  ASSERT_NE(PlayerData::instance(), nullptr);
  // An equal size shows that the watched run was not filed as a second score.
  EXPECT_EQ(PlayerData::instance()->highscores.size(), table.size());
  EXPECT_FALSE(PlayerData::standIn());
}

TEST_F(ReplayScenes, OnAFasterScreenTheReplayKeepsTheRecordingsPace) {
  PlayARunAndQuit(12);
  ReplayScene::Watch(folder.path() + "/replays/last.run", RunnerScene::kSceneName);
  host.Frame();
  ASSERT_EQ(ActiveScene(), ReplayScene::kSceneName);
  std::vector<GameObject*> roots;
  SceneManager::GetActiveScene()->GetRootGameObjects(roots);
  ReplayPlayer* player = nullptr;
  for (GameObject* g : roots)
    if (!player) player = g->GetComponent<ReplayPlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->hasReplay());
  const uint32_t recorded = player->replay().frameCount();
  int frames = 0;
  const int64_t heldBefore = engine.heldFrames();
  while (player->phase() != ReplayPlayer::Phase::Ended && frames < 4 * static_cast<int>(recorded) + 600) {
    engine.Frame(1 / 60.0f);
    ++frames;
  }
  ASSERT_EQ(player->phase(), ReplayPlayer::Phase::Ended);
  EXPECT_TRUE(player->matched()) << player->difference();
  // Every recorded frame (a thirtieth of a second) waited for a second sixtieth.
  const int64_t held = engine.heldFrames() - heldBefore;
  EXPECT_NEAR(static_cast<double>(held), static_cast<double>(recorded), recorded * 0.02 + 4);
}

// A replay whose run comes to something else says so at its end; one from an earlier
// version of the game (whose runs could begin with a slide the run before left under way)
// says where it is from too.
TEST_F(ReplayScenes, AReplayThatGoesItsOwnWaySaysSoAndWhereItIsFrom) {
  PlayARunAndQuit(6);
  Replay recorded;
  std::string why;
  ASSERT_TRUE(Replay::Read(folder.path() + "/replays/last.run", recorded, why)) << why;
  const int32_t score = recorded.outcome.score;
  struct Case {
    uint16_t version;
    const char* said;
  };
  const Case cases[] = {{Replay::k_Version, "This replay went its own way: "},
                        {1, "This replay from an earlier version went its own way: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Replay changed = recorded;
    changed.version = c.version;
    changed.outcome.score = score + 5;
    const std::string path = folder.path() + "/changed.run";
    ASSERT_TRUE(changed.Write(path, why)) << why;
    ReplayScene::Watch(path, RunnerScene::kSceneName);
    ASSERT_TRUE(RunScript(host, "wait-for scene Replay 1\n"
                                "wait-for text \"End of the replay\" 30\n"
                                "expect text \"" + std::string(c.said) + "score " + std::to_string(score) +
                                    ", the replay says " + std::to_string(score + 5) + ".\"\n"
                                "tap \"Leave\"\n"
                                "wait-for scene main 1"));
  }
}

TEST_F(ReplayScenes, ABestRunThatIsMissingOrDamagedIsSaidAndLeftBehind) {
  SaveWith(true);
  struct Case {
    const char* name;
    void (*make)(const std::string& best);
    const char* why;
  };
  // The order matters: the missing case needs a folder without a best run, and the damaged case
  // leaves its file behind.
  const Case cases[] = {
      {"missing", [](const std::string&) {}, "There is no best run to watch yet"},
      {"damaged",
       [](const std::string& path) {
         std::filesystem::create_directories(std::filesystem::path(path).parent_path());
         static const char kHead[] = "ALLEYRUN\x01\x00 and then nothing a replay holds";
         // The length is given because the text holds a zero byte, at which a string made from the
         // bare pointer would stop after 9 characters. The 1 taken off is the closing terminator.
         const std::string head(kHead, sizeof kHead - 1);
         // The temporary stream closes at the end of the statement, so the bytes are on disk
         // before the scene is loaded.
         std::ofstream(path, std::ios::binary) << head;
       },
       "it is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(best());
    SceneManager::LoadScene("MenuScene");
    // The script is joined from three pieces: the first ends inside an open quote, the expected
    // reason follows, and the last piece begins by closing the quote.
    ASSERT_TRUE(RunScript(host, std::string(R"(wait 0.2
                                               tap "Watch the best run"
                                               wait-for scene Replay 1
                                               wait-for text "Nothing to watch" 1
                                               expect text ")") +
                                    c.why + R"("
                                               wait 2
                                               expect no text "REPLAY"
                                               tap "Leave"
                                               wait-for scene MenuScene 1)"));
  }
}

}  // namespace
