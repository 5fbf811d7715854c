// The result screen, in the runner scene with its real screens: what it shows on entry (the
// score at its place, the remembered name, the missions), the saves on entry and on leaving,
// the names it files (typed names cleaned, an empty one filed under the default), the score
// recorded once when the game quits or goes to the background here, and the ways out.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/BetweenRunsFixture.h"
#include "menus/HighscoreUI.h"
#include "menus/Leaderboard.h"
#include "menus/MissionEntry.h"
#include "menus/MissionUI.h"
#include "minis/ButtonNavigator.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Button.h"
#include "progress/SingleRunMission.h"

using namespace between_runs_test;

namespace {

class GameOverStateTest : public BetweenRunsFixture {
 protected:
  engine::InputField* Field() const { return gameOverState->nameField(); }
  Leaderboard* Mini() const { return gameOverState->miniLeaderboard.get(); }
  static std::vector<HighscoreEntry> Table() { return PlayerData::instance()->highscores; }
  // The table as saved.
  static std::vector<HighscoreEntry> SavedTable() {
    PlayerData::Create();
    return PlayerData::instance()->highscores;
  }
  static void Scores(PlayerData& p, std::vector<int> scores) {
    p.highscores.clear();
    char name = 'A';
    for (int s : scores) p.highscores.push_back({std::string(1, name++), s});
  }
  // From the result screen to another run's result screen.
  void Again(int frames = 30) {
    gameOverState->RunAgain();
    ASSERT_EQ(TopName(), "Game");
    RunUntilMoving();
    Frames(frames);
    ToPopup();
    game->GameOver();
    ASSERT_EQ(TopName(), "GameOver");
  }
};

TEST_F(GameOverStateTest, ShowsTheScoreAtItsPlaceUnderTheRememberedName) {
  BuildMenus(true, 0, [](PlayerData& p) {
    p.previousName = "Kit";
    Scores(p, {100000, 1});
  });
  IntoRun();
  Frames(60);
  ToPopup();
  CountSaves();
  game->GameOver();
  ASSERT_EQ(TopName(), "GameOver");
  EXPECT_EQ(saves, 1) << "the progress is saved on entry";
  EXPECT_TRUE(Shown(gameOverState->canvas.get()));
  const int32_t score = track->score();
  ASSERT_GT(score, 1);
  EXPECT_EQ(Field()->text(), "Kit");
  EXPECT_EQ(Mini()->playerPlace(), 1);
  EXPECT_EQ(Mini()->playerEntry->number->text, "2");
  EXPECT_EQ(gameOverState->scoreDisplay->text, std::to_string(score));
  EXPECT_FALSE(gameOverState->scoreRecorded()) << "the entry is written when the screen is left";
  EXPECT_FALSE(Shown(gameOverState->missionPopup.get())) << "no mission is complete";
  ASSERT_FALSE(gameOverState->missionLines.empty());
  EXPECT_TRUE(Shown(gameOverState->missionLines[0].get()));

  gameOverState->OpenLeaderboard();
  Leaderboard* full = gameOverState->fullLeaderboard.get();
  EXPECT_TRUE(Shown(full->gameObject()));
  EXPECT_EQ(full->playerPlace(), 1);
  EXPECT_EQ(full->playerEntry->playerName->text, "Kit");

  CountSaves();
  gameOverState->GoToLoadout();
  EXPECT_EQ(TopName(), "Loadout");
  EXPECT_EQ(saves, 1) << "and again on leaving";
  EXPECT_FALSE(Shown(full->gameObject()));
  EXPECT_FALSE(track->gameObject()->activeSelf()) << "the run is torn down";
  const std::vector<HighscoreEntry> expected = {{"A", 100000}, {"Kit", score}, {"B", 1}};
  EXPECT_EQ(Table(), expected);
  EXPECT_EQ(SavedTable(), expected);
}

TEST_F(GameOverStateTest, TypedNamesAreFiledCleanedAndAnEmptyOneUnderTheDefault) {
  BuildMenus(true, 0, [](PlayerData& p) { p.previousName = "Kit"; });
  ToGameOver();
  struct Case {
    const char* name;
    std::string typed;
    std::string filed;
    std::string remembered;  // previousName afterwards
  };
  const Case cases[] = {
      {"spaces around the name", "   Zoe  ", "Zoe", "Zoe"},
      {"an empty field: the default, the remembered name kept", "", "Alley Tom", "Zoe"},
      {"only spaces count as empty", "      ", "Alley Tom", "Zoe"},
      {"cut at the field's limit", "Bartholomew the Magnificent", "Bartholomew the", "Bartholomew the"},
      {"control characters and broken UTF-8 typed into the field go",
       std::string("J\x1B[31mo\xC3\x28" "e"), "J[31mo(e", "J[31mo(e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The next screen shows the remembered name; the player types over it.
    Field()->setText(c.typed);
    Again();
    const std::vector<HighscoreEntry> table = Table();
    bool found = false;
    for (const HighscoreEntry& e : table) found = found || e.name == c.filed;
    EXPECT_TRUE(found) << "filed under \"" << c.filed << "\"";
    EXPECT_EQ(PlayerData::instance()->previousName, c.remembered);
    EXPECT_EQ(Field()->text(), c.remembered) << "the next screen starts from the remembered name";
  }
  EXPECT_EQ(Table().size(), 5u);
  EXPECT_EQ(SavedTable().size(), 5u);
}

TEST_F(GameOverStateTest, EveryRunIsOfferedToTheTableWhichKeepsTheBestTen) {
  struct Case {
    const char* name;
    std::vector<int> stored;
    bool enters;
  };
  const Case cases[] = {
      {"a score of 0 enters a table with room", {500, 200}, true},
      {"it does not enter ten scores above 0", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildMenus(true, 0, [&](PlayerData& p) { Scores(p, c.stored); });
    ASSERT_TRUE(UntilReady());
    loadoutState->StartGame();
    ToPopup();  // dead before the countdown ends: a score of 0
    game->GameOver();
    ASSERT_EQ(track->score(), 0);
    EXPECT_EQ(Mini()->playerPlace(), static_cast<int>(c.stored.size()));
    EXPECT_EQ(Shown(Mini()->playerEntry.get()), c.enters) << "the name field shows when the score enters";
    gameOverState->GoToLoadout();
    const std::vector<HighscoreEntry> table = SavedTable();
    EXPECT_EQ(table.size(), std::min<size_t>(10, c.stored.size() + 1));
    EXPECT_EQ(table.back().score == 0, c.enters);
  }
}

TEST_F(GameOverStateTest, TheMissionsPanelOpensOnEntryWhenAMissionIsComplete) {
  BuildMenus(true, 0, [](PlayerData& p) {
    p.missions.clear();
    auto m = std::make_unique<SingleRunMission>();
    m->max = 1;  // a metre: complete as soon as the run moves
    m->reward = 2;
    p.missions.push_back(std::move(m));
  });
  ToGameOver(60);
  MissionUI* panel = gameOverState->missionPopup.get();
  ASSERT_TRUE(Shown(panel->gameObject()));
  Frames(8);
  ASSERT_EQ(panel->missionPlace->childCount(), 3);
  EXPECT_EQ(gameOverState->missionLines[0]->text.find("Done!") != std::string::npos, true)
      << gameOverState->missionLines[0]->text;
  // Claimed here: paid and saved, a new mission drawn, and the lines follow.
  const int32_t premium = PlayerData::instance()->premium;
  auto* entry = panel->missionPlace->GetChild(0)->gameObject()->GetComponent<MissionEntry>();
  ASSERT_NE(entry, nullptr);
  entry->claimButton->Press();
  EXPECT_EQ(PlayerData::instance()->premium, premium + 2);
  // The screen's own lines show the new list at once, beside the panel still open.
  Frame();
  ASSERT_TRUE(Shown(panel->gameObject()));
  const PlayerData& pd = *PlayerData::instance();
  for (size_t i = 0; i < gameOverState->missionLines.size(); ++i) {
    const engine::Text* line = gameOverState->missionLines[i].get();
    SCOPED_TRACE(line->text);
    EXPECT_EQ(line->text.find("Done!"), std::string::npos);
    EXPECT_EQ(Shown(line), i < pd.missions.size());
    if (i < pd.missions.size()) {
      EXPECT_EQ(line->text.rfind(pd.missions[i]->GetMissionDesc(), 0), 0u);
    }
  }
  panel->Close();
  Frame();
  EXPECT_EQ(gameOverState->missionLines[0]->text.find("Done!"), std::string::npos);
  PlayerData::Create();
  EXPECT_EQ(PlayerData::instance()->premium, premium + 2);
}

TEST_F(GameOverStateTest, QuittingOrGoingToTheBackgroundHereRecordsTheScoreOnce) {
  struct Case {
    const char* name;
    void (*leave)(engine::Engine&);
  };
  const Case cases[] = {
      {"the game quits", [](engine::Engine& e) { e.SendApplicationQuit(); }},
      {"the game goes to the background, twice",
       [](engine::Engine& e) {
         e.SendApplicationPause(true);
         e.SendApplicationPause(false);
         e.SendApplicationPause(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildMenus(true, 0, [](PlayerData& p) { Scores(p, {}); });
    ToGameOver(60);
    const int32_t score = track->score();
    Field()->setText("Ivy");
    c.leave(e);
    EXPECT_TRUE(gameOverState->scoreRecorded());
    EXPECT_EQ(SavedTable(), (std::vector<HighscoreEntry>{{"Ivy", score}})) << "saved at once, once";
    EXPECT_EQ(PlayerData::instance()->previousName, "Ivy");
  }
  // Back from the background, the player changes the name and leaves: the entry takes the
  // new name; nothing is filed twice.
  Field()->setText("Ivy Rose");
  const int32_t score = track->score();
  gameOverState->RunAgain();
  EXPECT_EQ(SavedTable(), (std::vector<HighscoreEntry>{{"Ivy Rose", score}}));
  EXPECT_EQ(TopName(), "Game");
  // A quit on another screen files nothing.
  RunUntilMoving();
  e.SendApplicationQuit();
  EXPECT_EQ(SavedTable().size(), 1u);
}

TEST_F(GameOverStateTest, RunAgainStartsAFreshRunAndASecondChanceEndsHere) {
  BuildMenus(true, 3);
  ToGameOver();
  gameOverState->RunAgain();
  ASSERT_EQ(TopName(), "Game");
  EXPECT_FALSE(track->isRerun());
  RunUntilMoving();
  EXPECT_EQ(controller->currentLife(), controller->maxLife);
  // This time the second chance is taken; the next death goes straight to the result screen.
  PlayerData::instance()->premium = 3;
  ToPopup();
  game->PremiumForLife();
  RunUntilMoving();
  controller->setCurrentLife(0);
  ASSERT_TRUE(RunUntil([&] { return TopName() == "GameOver"; }, 120));
  gameOverState->GoToLoadout();
  EXPECT_FALSE(track->isRerun());
  ASSERT_EQ(TopName(), "Loadout");
  EXPECT_TRUE(UntilReady());
}

TEST_F(GameOverStateTest, OnTheKeyboardTheNameIsTypedAtOnceThenTheKeysMoveOverTheButtons) {
  BuildMenus(true, 0, [](PlayerData& p) { p.previousName = "Kit"; });
  IntoRun();
  Frames(30);
  Press(engine::KeyCode::LeftShift);  // the keyboard was the last device used
  ToPopup();
  game->GameOver();
  Frame();  // the field takes the keys from the screen's first frame on
  ASSERT_TRUE(Field()->isFocused());
  EXPECT_TRUE(Field()->allSelected()) << "typing would replace the name";
  // The End key keeps the name to edit it.
  Press(engine::KeyCode::End);
  engine::Input::FeedKey(engine::KeyCode::Backspace, true);
  Frame();
  engine::Input::FeedKey(engine::KeyCode::Backspace, false);
  engine::Input::FeedText("m");
  Frame();
  EXPECT_EQ(Field()->text(), "Kim");
  // Return ends the edit only, and the highlight shows on the first button, "Run again",
  // which the next Return presses.
  Press(engine::KeyCode::Return);
  EXPECT_FALSE(Field()->isFocused());
  EXPECT_EQ(TopName(), "GameOver");
  EXPECT_TRUE(gameOverState->navigator->highlightShown());
  Press(engine::KeyCode::Return);
  EXPECT_EQ(TopName(), "Game");
  EXPECT_EQ(PlayerData::instance()->previousName, "Kim");
}

TEST_F(GameOverStateTest, GivingUpWithTheKeysLeavesTheNameFieldFocusedAndEscapeGoesBack) {
  // Escape (or the gamepad's B) on the second-chance popup gives up; the key that ended the
  // run must not also end the edit the result screen starts for a keyboard player.
  BuildMenus(true, 0, [](PlayerData& p) { p.previousName = "Kit"; });
  IntoRun();
  Frames(30);
  ToPopup();
  Press(engine::KeyCode::Escape);
  ASSERT_EQ(TopName(), "GameOver");
  Frames(3);
  ASSERT_TRUE(Field()->isFocused());
  engine::Input::FeedText("s");
  Frame();
  EXPECT_EQ(Field()->text(), "s");
  // Escape ends the edit (the text as it was); the next one goes back to the loadout, and the
  // score is filed.
  Press(engine::KeyCode::Escape);
  EXPECT_FALSE(Field()->isFocused());
  ASSERT_EQ(TopName(), "GameOver");
  Press(engine::KeyCode::Escape);
  EXPECT_EQ(TopName(), "Loadout");
  ASSERT_FALSE(Table().empty());
  EXPECT_EQ(Table()[0].name, "Kit");
}

// A player who gave up with the mouse and then types finds the letters in the name field,
// over the name it showed ("Mia", not "Alley TomMia"); a lone Return after the mouse shows
// the highlight on "Run again" before a second one runs again.
TEST_F(GameOverStateTest, AfterTheMouseTypingGoesIntoTheNameAndReturnShowsWhatItPresses) {
  for (bool types : {true, false}) {
    SCOPED_TRACE(types ? "types a name" : "only Return");
    BuildMenus(true, 0, [](PlayerData& p) { p.previousName = "Alley Tom"; });
    IntoRun();
    Frames(30);
    ToPopup();
    // A click of the mouse on "Give up" (the mouse is the last device used).
    engine::Input::FeedMousePosition({10, 10});
    engine::Input::FeedMouseButton(0, true);
    Frame();
    engine::Input::FeedMouseButton(0, false);
    game->GameOver();
    ASSERT_EQ(TopName(), "GameOver");
    Frames(2);
    ASSERT_FALSE(Field()->isFocused()) << "the mouse player's field waits for a tap";
    if (types) {
      for (const char* letter : {"M", "i", "a"}) {
        engine::Input::FeedText(letter);
        Frame();
      }
      EXPECT_TRUE(Field()->isFocused());
      EXPECT_EQ(Field()->text(), "Mia");
      Press(engine::KeyCode::Return);  // ends the edit
      EXPECT_FALSE(Field()->isFocused());
    } else {
      Press(engine::KeyCode::Return);  // shows the highlight only
    }
    EXPECT_EQ(TopName(), "GameOver");
    EXPECT_TRUE(gameOverState->navigator->highlightShown());
    Press(engine::KeyCode::Return);
    EXPECT_EQ(TopName(), "Game");
    EXPECT_EQ(PlayerData::instance()->previousName, types ? "Mia" : "Alley Tom");
  }
}

}  // namespace
