#pragma once
// The loadout, named "Loadout": the menu between runs. It shows the selected character as a
// slowly turning model wearing its accessory, steps through the owned characters,
// accessories, themes and power-ups, and offers the run button (usable once the character
// and theme registries have loaded), the leaderboard, the missions panel, the challenges
// (the run modifiers), the shop and the settings. Starting a run hands the chosen modifier
// and power-up to the run state and switches to "Game".
//
// Desktop and gamepad: the arrow keys (d-pad) move a highlight over the screen's buttons (or
// the open panel's), Return, Space or A press it, Escape or B close the open panel or, with
// none open, go back to the title.
//
// Sections: constants; scene fields; challenges; state operations; screen controls; tasks;
// private state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/AState.h"
#include "flow/Modifier.h"
#include "menus/LoadoutControls.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/Task.h"
#include "progress/ConsumableType.h"

namespace engine {
class Button;
class Image;
class MeshFilter;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class BackOnEscape;
class ButtonNavigator;
class Leaderboard;
class MissionUI;
class SettingPopup;

class LoadoutState final : public AState, public LoadoutControls {
  ENGINE_COMPONENT(LoadoutState)
 public:
  // ---- constants ----
  static constexpr float k_CharacterRotationSpeed = 45.0f;  // degrees per second
  static constexpr const char* k_ShopSceneName = "shop";
  static constexpr float k_OwnedAccessoriesCharacterOffset = -0.1f;  // world x of the stand
  static constexpr int32_t k_PowerupKinds = static_cast<int32_t>(ConsumableType::MAX_COUNT);

  // The run modifiers the challenges offer, besides the normal run.
  enum class Challenge { Normal, LimitedLength, WeeklyTrack, SingleLife };
  static constexpr int32_t k_ChallengeCount = 4;

  // ---- scene fields (null where a scene leaves one out) ----
  engine::Handle<engine::GameObject> inventoryCanvas;  // the menu's canvas
  engine::Handle<engine::Text> charNameDisplay;
  engine::Handle<engine::RectTransform> charSelect;      // the character arrows
  engine::Handle<engine::Transform> charPosition;        // where the model stands
  engine::Handle<engine::Text> themeNameDisplay;
  engine::Handle<engine::RectTransform> themeSelect;     // the theme arrows
  engine::Handle<engine::Image> themeIcon;
  engine::Handle<engine::RectTransform> powerupSelect;   // the power-up selector
  engine::Handle<engine::Image> powerupIcon;
  engine::Handle<engine::Text> powerupCount;
  engine::Handle<engine::Text> powerupNameDisplay;       // the chosen power-up's name, "None"
  engine::SpritePtr noItemIcon;                          // shown when no power-up is chosen
  engine::Handle<engine::RectTransform> accessoriesSelector;  // the accessory arrows
  engine::Handle<engine::Text> accesoryNameDisplay;
  engine::Handle<engine::Image> accessoryIconDisplay;
  engine::Handle<Leaderboard> leaderboard;
  engine::Handle<MissionUI> missionPopup;
  engine::Handle<engine::Button> runButton;  // with its caption among its children
  engine::Handle<engine::GameObject> tutorialBlocker;
  engine::Handle<engine::GameObject> tutorialPrompt;
  engine::Handle<engine::MeshFilter> skyMeshFilter;   // the menu's sky
  engine::Handle<engine::MeshFilter> UIGroundFilter;  // the menu's ground
  engine::AudioClipPtr menuTheme;                     // the music player's main theme here
  // The menu's own set (camera, stand, sky and ground): shown on enter, hidden on exit.
  engine::Handle<engine::GameObject> stage;
  engine::Handle<engine::Text> coinsDisplay, premiumDisplay;  // the player's balances
  // The missions button's badge (hidden while no mission is complete) and its count.
  engine::Handle<engine::GameObject> missionsBadge;
  engine::Handle<engine::Text> missionsBadgeText;
  // The challenges panel, the line naming the chosen one, and its descriptions by Challenge.
  engine::Handle<engine::GameObject> challengesPopup;
  engine::Handle<engine::Text> challengeDisplay;
  float limitedRunLength = 500.0f;  // metres of the limited-length challenge
  // Keys and gamepad: the highlight over the buttons; its own key reading is left off
  // (this state reads the keys, so a panel and the screen behind it never both react).
  engine::Handle<ButtonNavigator> navigator;
  std::vector<engine::Handle<engine::Button>> screenButtons;  // the screen's, in key order
  // What "back" does (the title); its own key reading is left off too.
  engine::Handle<BackOnEscape> back;
  // The settings popup ("Settings"); while it or the shop is open the keys are theirs.
  engine::Handle<SettingPopup> settingPopup;

  // ---- challenges ----
  static const char* ChallengeName(Challenge c);
  // One line saying what the challenge changes.
  std::string ChallengeDescription(Challenge c) const;
  // The modifier for the next run becomes the challenge's (a plain one for Normal).
  void ChooseChallenge(Challenge c);
  Challenge currentChallenge() const { return m_Run->challenge; }
  void OpenChallenges();
  void CloseChallenges();

  // ---- AState ----
  void Enter(AState* from) override;
  void Exit(AState* to) override;
  void Tick() override;
  std::string GetName() const override { return "Loadout"; }

  // ---- screen controls ----
  void Refresh() override;
  void ChangeCharacter(int dir);
  void ChangeAccessory(int dir);
  void ChangeTheme(int dir);
  void ChangeConsumable(int dir);
  void UnequipPowerup() override;
  void SetModifier(std::shared_ptr<Modifier> modifier);
  void StartGame();
  void Openleaderboard();
  void OpenMissions();
  void GoToStore();
  void OpenSettings();
  void GoBack();
  void PopulatePowerup();
  engine::Task PopulateCharacters();
  engine::Task PopulateTheme();

  // Read by tests and tools.
  ConsumableType powerupToUse() const { return m_Run->powerupToUse; }
  engine::GameObject* characterModel() const { return m_Character->get(); }
  bool isLoadingCharacter() const { return m_Run->loadingCharacter; }
  const std::vector<int32_t>& ownedAccessories() const { return m_OwnedAccesories; }
  int32_t usedAccessoryCursor() const { return m_Run->usedAccessory; }
  // The modifier for the next run; null stands for a plain one.
  Modifier* modifier() const { return m_CurrentModifier->get(); }
  // The panel over the screen (leaderboard, missions, challenges); null when none is open.
  engine::GameObject* openPanel() const;

 private:
  void SetupAccessory();
  void ShowChallenge();
  void ShowBalances();
  void ReadKeys();
  // Fills the navigator with the buttons of `panel` (null: the screen's own).

  // Run-time state; a copy starts as a loadout never entered.
  struct RunState {
    ConsumableType powerupToUse = ConsumableType::NONE;
    int32_t usedPowerupIndex = 0;
    int32_t usedAccessory = -1;  // cursor into m_OwnedAccesories; -1 none
    bool loadingCharacter = false;
    int32_t uiLayer = 0;
    Challenge challenge = Challenge::Normal;
    int32_t shownBalance[2] = {-1, -1};  // coins and premium last written to the screen
    int32_t shownBadge = -1;
  };
  engine::Fresh<RunState> m_Run;
  engine::Fresh<engine::Handle<engine::GameObject>> m_Character;  // the model shown; null none
  engine::Fresh<std::vector<int32_t>> m_OwnedAccesories;
  // The modifier for the next run; null (as in a copy) stands for a plain one.
  engine::Fresh<std::shared_ptr<Modifier>> m_CurrentModifier;
};
