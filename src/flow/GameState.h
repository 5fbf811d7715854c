#pragma once
// The run state, named "Game": one run as the player sees it. On enter it prepares the run
// screen and asks the track manager to begin; every frame it watches the lives, ticks the
// active power-ups and refreshes the screen; when the lives run out it waits two seconds of
// game time and then offers a second chance for 3 premium (once per run) or goes to
// "GameOver". It also pauses (button, application pause, focus loss, tutorial prompts) and
// quits back to "Loadout". A tutorial run is this same state with its tutorial flag set.
//
// Sections: constants; scene fields (run screen, tutorial prompts); state operations;
// screen controls; tutorial; engine moments; private state.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flow/AState.h"
#include "flow/Modifier.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

#include "platform/audio/AudioClip.h"

namespace engine {
class Button;
class Graphic;
class RectTransform;
class Canvas;
class Image;
class Text;
}  // namespace engine

class ButtonNavigator;
class Consumable;
class PowerupIcon;
class TrackManager;
class TrackSegment;

class GameState : public AState {
  ENGINE_COMPONENT(GameState)
 public:
  static const int32_t s_DeadHash;  // animation bool "Dead"
  static constexpr int32_t k_MaxLives = 3;          // heart images
  static constexpr int32_t k_ObstacleToClear = 3;   // clean passes per tutorial lesson
  static constexpr int32_t k_PremiumForLifeCost = 3;

  // ---- scene fields: the run screen (null where a scene leaves one out) ----
  engine::Handle<engine::GameObject> canvas;  // root of the run screen
  engine::Handle<TrackManager> trackManager;
  engine::AudioClipPtr gameTheme;  // first music layer during a run (a theme may have its own)
  engine::Handle<engine::Text> coinText, premiumText, scoreText, distanceText, multiplierText,
      countdownText;
  engine::Handle<engine::RectTransform> powerupZone;        // parent of the power-up timer icons
  engine::Handle<engine::RectTransform> lifeRectTransform;  // first three children: the hearts
  engine::Handle<engine::RectTransform> pauseMenu;
  engine::Handle<engine::RectTransform> wholeUI;  // the in-run screen (counters, hearts, icons)
  engine::Handle<engine::Button> pauseButton;
  engine::Handle<engine::Image> inventoryIcon;  // its parent object shows while one is held
  engine::Handle<engine::GameObject> gameOverPopup;
  engine::Handle<engine::Button> premiumForLifeButton;
  engine::Handle<engine::GameObject> adsForLifeButton;
  engine::Handle<engine::Text> premiumCurrencyOwned;
  engine::Handle<engine::GameObject> PowerupIconPrefab;  // template carrying a PowerupIcon
  // Shown when the track cannot be built (no segment of its theme loads); its button quits
  // the run.
  engine::Handle<engine::GameObject> trackFailedPopup;
  // Moves a highlight over the buttons of the pause menu and of the second-chance popup for
  // the arrow keys and the d-pad (disabled: the state drives it); may be null.
  engine::Handle<ButtonNavigator> navigator;

  // A mission completed during the run is named here for missionBannerSeconds of game time.
  // The banner stays in the run screen all the run and is made clear when not showing, so
  // that showing it changes nothing else the screen draws (and allocates nothing).
  engine::Handle<engine::GameObject> missionBanner;
  engine::Handle<engine::Text> missionBannerText;
  float missionBannerSeconds = 3.0f;

  // ---- scene fields: tutorial prompts and lesson counter ----
  engine::Handle<engine::Text> tutorialValidatedObstacles;
  engine::Handle<engine::GameObject> sideSlideTuto, upSlideTuto, downSlideTuto, finishTuto;

  // Rule changes for this run; replaced by the loadout before it enters this state.
  std::shared_ptr<Modifier> currentModifier = std::make_shared<Modifier>();
  // Called as the state is left, after its own leaving work, with the state entered next (a
  // recorder closes the run it kept before that state's screen opens). Empty in a copy.
  engine::Fresh<std::function<void(AState* to)>> onLeft;

  // ---- AState ----
  void Enter(AState* from) override;
  // The music's first layer for the coming run: the selected theme's own when it has one
  // (not in a tutorial run), else gameTheme.
  engine::AudioClipPtr RunMusic() const;
  void Exit(AState* to) override;
  void Tick() override;
  std::string GetName() const override { return "Game"; }

  // ---- screen controls ----
  void Pause(bool displayMenu);
  void Resume();
  void QuitToLoadout();
  void PremiumForLife();
  void GameOver();
  void ShowRewardedAd();

  // ---- tutorial ----
  void TutorialCheckObstacleClear();
  void DisplayTutorial(bool value);
  void FinishTutorial();

  // ---- engine moments ----
  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationFocus(bool focusStatus) override;

  // Read by the simulator and tests.
  bool isFinished() const { return m_Run->finished; }
  bool isTutorialRun() const { return m_Run->isTutorial; }
  // Runs begun afresh in this state so far (a second chance goes on with the same run).
  int32_t runsBegun() const { return m_Run->runsBegun; }
  bool isMissionBannerShowing() const { return m_Run->bannerLeft > 0; }
  int32_t tutorialClearedObstacle() const { return m_Run->tutorialClearedObstacle; }
  const std::vector<engine::Handle<PowerupIcon>>& powerupIcons() const { return m_Run->powerupIcons; }

 protected:
  void StartGame();
  void UpdateUI();
  // The run screen's button of the carried power-up (inventoryIcon's parent); null without one.
  engine::GameObject* HeldPowerupButton() const;
  void ClearPowerup();
  void OpenGameOverPopup();
  // Shows or hides the pause menu (and the lesson counter of a tutorial run the other way).
  void ShowPauseMenu(bool shown);
  void SecondWind();
  engine::Task WaitForGameOver();
  // The track cannot be built: the run ends where it stands and the popup says so.
  void EndUnbuildableRun();
  // Names a mission that has just become complete on the banner, and hides the banner
  // when its time is up.
  void WatchMissions();
  void ShowBanner(bool shown);
  // Desktop controls of the run screen: keys and gamepad buttons for the pause button, the
  // pause menu's resume, the popup's choices and the closing prompt's button.
  void ReadPauseKeys();
  // Points the navigator at the buttons of `panel` (null: none) when it is not there yet.
  void NavigateOver(engine::GameObject* panel);
  // The lesson prompt (lane, jump or slide) shown now; null when none is.
  engine::GameObject* ShownLessonPrompt() const;

  // What the state builds up while it runs; a copy starts as a state never entered.
  struct RunState {
    RunState() {
      powerupIcons.reserve(8);
      ended.reserve(8);
      scratch.reserve(32);
    }
    bool finished = false;  // the end-of-run sequence has started: no ticks, no pause
    int32_t runsBegun = 0;
    std::vector<engine::Handle<PowerupIcon>> powerupIcons;
    std::vector<engine::Handle<engine::Image>> lifeHearts;
    engine::Handle<engine::RectTransform> countdownRectTransform;
    bool wasMoving = false;
    bool gameoverSelectionDone = false;
    // Tutorial bookkeeping.
    bool isTutorial = false;
    int32_t tutorialClearedObstacle = 0;
    bool countObstacles = true;
    bool displayTutorial = false;
    int32_t currentSegmentObstacleIndex = 0;
    engine::Handle<TrackSegment> nextValidSegment;
    // Scratch of the power-up pass: ended power-ups with their icons; keeps its capacity.
    std::vector<std::pair<engine::Handle<Consumable>, engine::Handle<PowerupIcon>>> ended;
    std::string scratch;  // reused text buffer of the counters
    // The missions complete when last looked at, bit i for mission i; -1 before the first look.
    int64_t completeMissions = -1;
    float bannerLeft = 0;  // seconds the banner still shows
    // The banner's text for each mission, written when the run starts, so that a mission
    // completed mid-run costs no allocation.
    std::vector<std::string> bannerTexts;
    // The banner's pictures and texts with their own alpha, cleared while it does not show.
    std::vector<std::pair<engine::Handle<engine::Graphic>, float>> bannerParts;
    // The panel whose buttons the navigator moves over, and scratch for finding them.
    engine::Handle<engine::GameObject> navigatorPanel;
    std::vector<engine::Button*> foundButtons;
    // The lesson prompt the pause menu stands in for while it is open over it (Escape at a
    // prompt); closing the menu brings the prompt back and the run stays paused for it.
    engine::Handle<engine::GameObject> promptUnderMenu;
  };
  engine::Fresh<RunState> m_Run;
};
