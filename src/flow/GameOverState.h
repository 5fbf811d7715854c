#pragma once
// The result screen, named "GameOver": entered when a run has ended for good (the second
// chance declined, or a second chance that also ended in death). It shows the run's score
// in a small leaderboard where the player types the name for the high-score table, the
// missions' progress, and the missions panel at once when a mission is complete; it saves
// the progress on entry. Leaving it (run again, back to the loadout) records the score
// under the typed name, saves again and tears the run's track down.
//
// The score is also recorded, once, when the game quits or is sent to the background while
// this screen shows, so a player who closes the game here keeps the run's place in the
// table; leaving the screen afterwards then only files a changed name.
//
// Desktop and gamepad: the arrow keys (d-pad) move a highlight over the screen's buttons (or
// the open panel's), Return, Space or A press it, Escape or B close the open panel; while
// the name field is being typed in, the keys are the field's. A player who last used the
// keyboard finds the field ready for typing when the score has a place in the table; one
// who starts typing anyway (after the mouse) types into it. The field's name is selected as
// it takes focus, so typing replaces it. Return presses only a button the highlight shows:
// with none shown (the mouse last, the field just left) it shows the highlight first.
//
// Sections: scene fields; state operations; screen controls; engine moments; private state.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flow/AState.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "progress/MissionBase.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

class ButtonNavigator;
class Leaderboard;
class MissionUI;
class TrackManager;

class GameOverState final : public AState {
  ENGINE_COMPONENT(GameOverState)
 public:
  static constexpr const char* k_ShopSceneName = "shop";

  // ---- scene fields (null where a scene leaves one out) ----
  engine::Handle<TrackManager> trackManager;  // the run's score; torn down on leaving
  engine::Handle<engine::GameObject> canvas;  // the result screen
  engine::Handle<MissionUI> missionPopup;
  engine::AudioClipPtr gameOverTheme;  // the music player's main theme here
  engine::Handle<Leaderboard> miniLeaderboard;  // its player row holds the name field
  engine::Handle<Leaderboard> fullLeaderboard;
  engine::Handle<engine::Text> scoreDisplay;   // the run's score, large
  engine::Handle<engine::Text> runDisplay;     // the run's distance and fishbones
  // One line per open mission, in list order: its description and progress.
  std::vector<engine::Handle<engine::Text>> missionLines;
  // Watching the best run kept as a replay: the screen's button (shown when `canWatch`
  // says there is one to watch, checked on entering) and what watching does (the screen's
  // owner loads the replay). Empty functions: no watching.
  engine::Handle<engine::Button> watchButton;
  std::function<bool()> canWatch;
  std::function<void()> watch;
  engine::Handle<ButtonNavigator> navigator;  // its own key reading left off (see the top)
  std::vector<engine::Handle<engine::Button>> screenButtons;  // the screen's, in key order

  // ---- AState ----
  void Enter(AState* from) override;
  void Exit(AState* to) override;
  void Tick() override;
  std::string GetName() const override { return "GameOver"; }

  // ---- screen controls ----
  void RunAgain();
  void GoToLoadout();
  void OpenLeaderboard();
  void GoToStore();
  // Leaves as the other ways out do (the score filed under the typed name, saved, the run
  // torn down), then watches the best run.
  void WatchBest();

  // ---- engine moments ----
  // Quitting or going to the background on this screen records the score (once).
  void OnApplicationQuit() override;
  void OnApplicationPause(bool pauseStatus) override;

  // Read by tests: the score has been filed in the table during this visit.
  bool scoreRecorded() const { return m_Visit->recorded; }
  // The name field of the small table; null without one.
  engine::InputField* nameField() const;

 private:
  void CreditCoins();
  void FinishRun();
  // Files the run's score under the name in the field (the default when it is empty), or,
  // when it is filed already, gives its entry the name now in the field; then saves.
  void RecordScore();
  void ShowMissions();
  // A line's mission as shown: what its text is made of.
  struct ShownMission {
    bool open = false;  // a mission stands on the line
    MissionBase::MissionType type = MissionBase::MissionType::MAX;
    float max = 0, progress = 0;
    bool operator==(const ShownMission&) const = default;
  };
  static ShownMission Shown(size_t line);
  // The missions differ from what the lines show (a claim or an added mission).
  bool MissionsChanged() const;
  void ReadKeys();
  // The name field can take typing now: shown, interactable, no panel or shop over it.
  bool CanType() const;
  engine::GameObject* openPanel() const;
  bool onTop() const;

  struct Visit {
    bool finished = false;  // left for a replay: the run is torn down already
    bool recorded = false;
    int32_t place = -1;     // where the entry went in the table; -1 when it did not enter
    std::string name;       // the name it was filed under
    bool focusName = false; // a keyboard player's name field is focused at the first tick
    bool editing = false;   // the name field was being edited at the last tick
  };
  engine::Fresh<Visit> m_Visit;
  engine::Fresh<std::vector<ShownMission>> m_Shown;  // per line; sized by ShowMissions
};
