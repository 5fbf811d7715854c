// The leaderboard panel over the high-score table: where the player's row goes (an empty
// table, ties, a score that does not rank, a forced row, the loadout's stored-only table),
// which rows show and what they read, repeated fills, and tables longer than the panel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/HighscoreUI.h"
#include "menus/Leaderboard.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "support/ScratchFolder.h"

namespace {

using engine::GameObject;
using engine::Text;

class LeaderboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Application::SetPersistentDataPath(folder.path());
    PlayerData::Create();
  }

  static Text* Label(GameObject* row, const char* name) {
    return GameObject::Create(name, row->transform())->AddComponent<Text>();
  }

  // A panel of `rows` ordinary rows and the player's row, created in that order.
  Leaderboard* Make(int rows) {
    GameObject* panel = GameObject::Create("Leaderboard");
    auto* board = panel->AddComponent<Leaderboard>();
    GameObject* root = GameObject::Create("Entries", panel->transform());
    board->entriesRoot = root->transform();
    board->entriesCount = rows;
    // Runs one past the ordinary rows: with rows at 3 it makes Row, Row, Row and then Player. Only
    // the last is stored as playerEntry, yet it shares the same parent, so the panel can move it
    // between the others.
    for (int i = 0; i <= rows; ++i) {
      GameObject* row = GameObject::Create(i < rows ? "Row" : "Player", root->transform());
      auto* ui = row->AddComponent<HighscoreUI>();
      ui->number = Label(row, "Number");
      ui->playerName = Label(row, "Name");
      ui->score = Label(row, "Score");
      if (i == rows) board->playerEntry = ui;
    }
    return board;
  }

  static void Table(std::vector<int> scores) {
    auto& table = PlayerData::instance()->highscores;
    // Replaces the table in memory and names the entries A, B, C in the order given. Nothing is
    // sorted here, so callers pass the scores from highest to lowest, as the ranking expects.
    table.clear();
    char name = 'A';
    for (int s : scores) table.push_back({std::string(1, name++), s});
  }

  // The shown rows in display order: "rank name score", and the player's row as "P rank".
  static std::vector<std::string> Shown(Leaderboard* board) {
    // Child order is taken as display order, which is how a moved player's row becomes visible to
    // the tests. Inactive rows are skipped, so a hidden row and a missing one read the same.
    std::vector<std::string> out;
    engine::Transform* root = board->entriesRoot.get();
    for (int i = 0; i < root->childCount(); ++i) {
      GameObject* row = root->GetChild(i)->gameObject();
      if (!row->activeSelf()) continue;
      auto* ui = row->GetComponent<HighscoreUI>();
      if (ui == board->playerEntry.get())
        out.push_back("P " + ui->number->text);
      else
        out.push_back(ui->number->text + " " + ui->playerName->text + " " + ui->score->text);
    }
    return out;
  }

  engine::Engine e;
  testing_support::ScratchFolder folder{"alley-leaderboard"};
};

struct PanelCase {
  const char* name;
  std::vector<int> table;
  int rows;            // entriesCount
  bool displayPlayer;
  bool force;          // forcePlayerDisplay
  const char* score;   // the player's score label
  std::vector<std::string> shown;
  // Counted from zero, so place 1 reads as rank 2; -1 means the player has no place in the table.
  int place;           // playerPlace()
};

TEST_F(LeaderboardTest, PlacesThePlayersRowAndFillsTheRanks) {
  const std::vector<int> ten = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
  const PanelCase cases[] = {
      {"empty table: the player is first", {}, 5, true, false, "10", {"P 1"}, 0},
      {"result screen: a score between two stored ones",
       {500, 300, 100}, 5, true, false, "400", {"1 A 500", "P 2", "3 B 300", "4 C 100"}, 1},
      {"a tie lands ahead of the equal entry the search meets",
       {500, 300, 100}, 5, true, false, "300", {"1 A 500", "P 2", "3 B 300", "4 C 100"}, 1},
      {"a tie with two equal scores: the middle one is met first", {500, 500, 100}, 5, true, false, "500",
       {"1 A 500", "P 2", "3 B 500", "4 C 100"}, 1},
      {"loadout: an empty table shows no row (but its note)", {}, 5, false, false, "", {}, -1},
      {"loadout: stored entries only, the player's row hidden with rank 0",
       {300, 200, 100}, 5, false, false, "", {"1 A 300", "2 B 200", "3 C 100"}, -1},
      {"an eleventh score below all ten does not show", ten, 10, true, false, "50",
       {"1 A 1000", "2 B 900", "3 C 800", "4 D 700", "5 E 600", "6 F 500", "7 G 400", "8 H 300", "9 I 200",
        "10 J 100"},
       10},
      {"forced: the low score shows after the ranked rows with its rank", ten, 10, true, true, "50",
       {"1 A 1000", "2 B 900", "3 C 800", "4 D 700", "5 E 600", "6 F 500", "7 G 400", "8 H 300", "9 I 200",
        "10 J 100", "P 11"},
       10},
      {"a score of 0 is still ranked on a short table", {100}, 3, true, false, "0", {"1 A 100", "P 2"}, 1},
      {"the small table: the row pushed past the end hides", {500, 400, 300, 200, 100}, 3, true, false, "350",
       {"1 A 500", "2 B 400", "P 3"}, 2},
      {"a score label without a number leaves the player's row out", {300, 200}, 5, true, false, "lots",
       {"1 A 300", "2 B 200"}, -1},
      {"a table longer than ten (an old save) shows the first rows only",
       {1500, 1400, 1300, 1200, 1100, 1000, 900, 800, 700, 600, 500, 400}, 10, false, false, "",
       {"1 A 1500", "2 B 1400", "3 C 1300", "4 D 1200", "5 E 1100", "6 F 1000", "7 G 900", "8 H 800", "9 I 700",
        "10 J 600"},
       -1},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Table(c.table);
    Leaderboard* board = Make(c.rows);
    board->displayPlayer = c.displayPlayer;
    board->forcePlayerDisplay = c.force;
    board->playerEntry->score->text = c.score;
    GameObject* note = GameObject::Create("EmptyNote", board->transform());
    board->emptyNote = note;
    board->Open();
    EXPECT_EQ(Shown(board), c.shown);
    EXPECT_EQ(note->activeSelf(), c.shown.empty()) << "the note shows exactly when no row does";
    EXPECT_EQ(board->playerPlace(), c.place);
    EXPECT_EQ(board->playerEntry->number->text, std::to_string(c.place + 1));
    // Filling again from the same table and settings gives the same rows.
    board->Populate();
    EXPECT_EQ(Shown(board), c.shown);
    // The panel never changes the table.
    EXPECT_EQ(PlayerData::instance()->highscores.size(), c.table.size());
    GameObject::Destroy(board->gameObject());
  }
}

TEST_F(LeaderboardTest, ARowGoesBackWhenTheSettingsChange) {
  Table({500, 300});
  Leaderboard* board = Make(4);
  board->playerEntry->score->text = "400";
  board->Open();
  EXPECT_EQ(Shown(board), (std::vector<std::string>{"1 A 500", "P 2", "3 B 300"}));
  // Changing the setting alone moves nothing; the next Populate applies it. The player's row then
  // has to leave the middle, and B goes from rank 3 back to rank 2.
  board->displayPlayer = false;
  board->Populate();
  EXPECT_EQ(Shown(board), (std::vector<std::string>{"1 A 500", "2 B 300"}));
  board->Close();
  EXPECT_FALSE(board->gameObject()->activeSelf());
}

TEST_F(LeaderboardTest, LongNamesAreCutShortOnScreenOnly) {
  // A reference to the stored table, so the last check of this test reads the real entry and would
  // notice a name cut in place.
  auto& table = PlayerData::instance()->highscores;
  table = {{"Bartholomew the Magnificent", 900}, {"Zoë", 800}, {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", 700}};
  Leaderboard* board = Make(3);
  board->displayPlayer = false;
  board->nameLengthLimit = 16;
  board->Open();
  // The limit counts glyphs and includes the ellipsis: "Bartholomew the" is 15 glyphs, plus one
  // makes 16. Å takes two bytes in UTF-8, so a byte count would cut that name far too early or
  // split a letter. Zoë is under the limit and stays whole.
  EXPECT_EQ(Shown(board), (std::vector<std::string>{"1 Bartholomew the\xE2\x80\xA6 900", "2 Zoë 800",
                                                    "3 ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ\xE2\x80\xA6 700"}));
  EXPECT_EQ(Text::GlyphCount(Leaderboard::Shortened("Bartholomew the Magnificent", 16)), 16);
  EXPECT_EQ(table[0].name, "Bartholomew the Magnificent");
}

}  // namespace
