#pragma once
// A panel listing the local high-score table (PlayerData::highscores) and, when asked, the
// row the score of the run just finished would take: the player's row, slotted in between
// the stored entries. The same panel serves the small table of the result screen, the full
// table opened from it and the table of the loadout, which shows the stored entries only.
// It never changes the table; the result screen records the run's score itself.
//
// The rows are the children of `entriesRoot` in display order: `entriesCount` ordinary rows
// plus the player's row (`playerEntry`), which Populate moves to its place. An ordinary
// row's rank is its position plus one, so rows below the player's row show their stored
// entry one rank lower; the player's row shows the rank its score would take.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class HighscoreUI;

class Leaderboard final : public engine::Behaviour {
  ENGINE_COMPONENT(Leaderboard)
 public:
  engine::Handle<engine::Transform> entriesRoot;  // a column of rows
  int32_t entriesCount = 10;                      // ranked rows shown
  engine::Handle<HighscoreUI> playerEntry;        // the player's row, a child of entriesRoot
  // Show the player's row even when the run's score ranks below entriesCount.
  bool forcePlayerDisplay = false;
  // Rank the run's score (the text of the player's score label) and slot the player's row
  // in; false shows the stored entries only.
  bool displayPlayer = true;
  // Names longer than this many characters show cut short with an ellipsis, so that a
  // name from an old or foreign save stays inside its row; 0 shows every name whole.
  int32_t nameLengthLimit = 0;
  // Shown while the panel lists no row at all (nothing run yet), so an empty table does not
  // look like a broken panel; may be null.
  engine::Handle<engine::GameObject> emptyNote;
  // The best run kept as a replay: the score it came to (-1, or no function: there is none)
  // and what watching it does. Populate shows the watch button of the first shown row that
  // holds that score (the player's row too) and hides the others'.
  std::function<int32_t()> bestReplayScore;
  std::function<void()> watchBest;

  void Open();      // shows the panel, then Populate
  void Populate();  // rebuilds the rows from the table and the player's row
  void Close();     // hides the panel

  // Where the player's row went in the last Populate: the place its score takes in the
  // table, or -1 when displayPlayer was off (or the score label held no number).
  int32_t playerPlace() const { return m_State->playerPlace; }

  // `name` cut to `limit` characters (code points) with an ellipsis in place of the rest;
  // the name itself when it fits or the limit is 0.
  static std::string Shortened(const std::string& name, int32_t limit);

 private:
  struct State {
    int32_t playerPlace = -1;
  };
  engine::Fresh<State> m_State;
};
