// Scripts through the real runner scene, in this process: a seeded run is waited for,
// steered by a swipe, paused with a key and resumed by tapping the menu's caption, and the
// dumps are read back against the game's own state.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "automation/AutomationTestSupport.h"
#include "character/CharacterInputController.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"
#include "support/ScratchFolder.h"
#include "track/TrackManager.h"

using namespace automation_test;

namespace {

class RunnerScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    Application::SetPersistentDataPath(folder.path());
    Screen::SetSize(1080, 1920);
    PlayerData::Create();
    PlayerData::instance()->tutorialDone = true;
    ASSERT_TRUE(PlayerData::instance()->Save());
    GameScenes::RegisterContent();
    SceneManager::SetBuildList(GameScenes::BuildListWith(RunnerScene::kSceneName, [] {
      RunnerScene::Build().track->setTrackSeed(7);
    }));
    SceneManager::LoadScene(RunnerScene::kSceneName);
    host.state = []() -> std::optional<std::string> {
      GameManager* gm = GameManager::instance();
      AState* top = gm ? gm->topState() : nullptr;
      if (!top) return std::nullopt;
      return top->GetName();
    };
  }

  automation::ScriptRunner::Result Run(const std::string& source) {
    automation::Script script;
    std::vector<automation::ScriptError> errors;
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
    EXPECT_TRUE(automation::ScriptParser::Parse(source, script, errors));
    automation::ScriptRunner runner(host);
    runner.onDump = [this](const std::string& line) { dumps.push_back(nlohmann::json::parse(line)); };
    return runner.Run(script);
  }

  // The dump's text entry equal to `text`; null when there is none.
  static const nlohmann::json* Entry(const nlohmann::json& dump, const std::string& text) {
    // The whole text must match, unlike the script's own text search, and the first match wins.
    // The pointer leads into `dump`, so it is good only while that lives.
    for (const auto& t : dump["texts"])
      if (t["text"] == text) return &t;
    return nullptr;
  }

  // Members die in reverse order: the host goes before the engine it refers to, and the folder
  // outlasts both.
  testing_support::ScratchFolder folder{"alley-script"};
  Engine e;
  EngineHost host{e};
  std::vector<nlohmann::json> dumps;
};

}  // namespace

TEST_F(RunnerScriptTest, ARunIsSteeredPausedAndResumedThroughTheScreen) {
  auto r = Run(
      "wait-for state Game\n"
      "wait-for text \"2m\" 15  # the countdown is over and the run moves\n"
      "swipe left\n"
      "wait 0.5\n"
      "dump\n");
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  TrackManager* tm = TrackManager::instance();
  ASSERT_TRUE(CharacterInputController::Of(tm));
  EXPECT_EQ(CharacterInputController::Of(tm)->currentLane(), 0) << "the swipe moved the runner a lane left";
  EXPECT_TRUE(tm->isMoving());

  // The HUD as the dump shows it is the run's own state, inside the screen.
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["scene"], "main");
  EXPECT_EQ(dumps[0]["state"], "Game");
  // The dump ended the script, so the live score can still be compared with the one it recorded.
  const nlohmann::json* score = Entry(dumps[0], std::to_string(tm->score()));
  ASSERT_TRUE(score) << dumps[0].dump();
  EXPECT_EQ((*score)["button"], false);
  const auto rect = (*score)["rect"];
  EXPECT_GE(rect[0].get<int>(), 0);
  EXPECT_GE(rect[1].get<int>(), 0);
  EXPECT_LE(rect[0].get<int>() + rect[2].get<int>(), 1080);
  // Rects count from the top left, so top plus height is the lower edge: at most 480 of 1920.
  EXPECT_LE(rect[1].get<int>() + rect[3].get<int>(), 1920 / 4) << "the score sits at the top";
  // The cast drops the fraction: 2.9 shows as "2m".
  EXPECT_TRUE(Entry(dumps[0], std::to_string(static_cast<int>(tm->worldDistance())) + "m")) << dumps[0].dump();

  r = Run(
      "key Escape\n"
      "wait-for text \"Paused\" 1\n"
      "dump\n"
      "tap \"Resume\"\n"
      "wait 0.2\n"
      "expect no text \"Paused\"\n"
      "expect state Game\n");
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  // The list keeps the first script's dump, so the pause menu is entry 1, taken before the tap on
  // Resume.
  ASSERT_EQ(dumps.size(), 2u);
  for (const char* caption : {"Resume", "Quit the run"}) {
    const nlohmann::json* b = Entry(dumps[1], caption);
    ASSERT_TRUE(b) << caption << " in " << dumps[1].dump();
    EXPECT_EQ((*b)["button"], true) << caption;
    EXPECT_EQ((*b)["interactable"], true) << caption;
  }
  EXPECT_FALSE(Entry(dumps[1], std::to_string(tm->score()))) << "the HUD hides while paused";
  EXPECT_GT(Time::timeScale(), 0.0f) << "resumed";
  EXPECT_TRUE(tm->isMoving());
}
