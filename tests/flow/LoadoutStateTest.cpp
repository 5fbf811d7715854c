// The loadout between runs, in the runner scene with its real screen: the run button waits
// for the registries, the turning model and its accessories, the selectors' wrap-around,
// the power-up that is chosen, taken from the stock and carried into the run, the
// challenges' modifiers handed over, one character load at a time, the tutorial's cover,
// the panels, the keys, and the buttons of screens that come later.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "character/Character.h"
#include "flow/LimitedLengthRun.h"
#include "flow/SingleLifeRun.h"
#include "menus/Leaderboard.h"
#include "menus/MissionUI.h"
#include "menus/SettingPopup.h"
#include "minis/ButtonNavigator.h"
#include "platform/app/Debug.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/SingleRunMission.h"
#include "flow/BetweenRunsFixture.h"

using namespace between_runs_test;

namespace {

using engine::KeyCode;

class LoadoutStateTest : public BetweenRunsFixture {
 protected:
  engine::Text* RunCaption() const { return loadoutState->runButton->gameObject()->GetComponentInChildren<engine::Text>(); }
  std::string Caption(const engine::Handle<engine::Text>& t) const { return t ? t->text : std::string(); }
};

TEST_F(LoadoutStateTest, OpensFirstAndLetsARunStartOnceTheRegistriesHaveLoaded) {
  BuildMenus();
  ASSERT_EQ(TopName(), "Loadout");
  EXPECT_EQ(manager->FindState("Loadout"), loadoutState) << "the real loadout, not the fixture's stand-in";
  EXPECT_FALSE(loadoutState->runButton->interactable());
  EXPECT_EQ(RunCaption()->text, "Loading...");
  EXPECT_FALSE(Shown(loadoutState->tutorialPrompt.get()));
  EXPECT_FALSE(track->gameObject()->activeSelf()) << "no run is set up";

  ASSERT_TRUE(UntilReady());
  EXPECT_EQ(RunCaption()->text, "Run!");
  EXPECT_EQ(Caption(loadoutState->charNameDisplay), "Alley Tom");
  Frames(2);
  EXPECT_EQ(Caption(loadoutState->themeNameDisplay), "Day");

  // The model stands on the stand, drawn on the "UI" layer only the menu's camera sees.
  GameObject* model = loadoutState->characterModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform()->parent(), loadoutState->charPosition.get());
  EXPECT_EQ(model->transform()->localPosition(), engine::Vector3(0.0f));
  std::vector<engine::Renderer*> renderers;
  model->GetComponentsInChildren<engine::Renderer>(renderers, true);
  ASSERT_FALSE(renderers.empty());
  for (auto* r : renderers) EXPECT_EQ(r->gameObject()->layer(), engine::LayerMask::NameToLayer("UI"));

  // It turns at 45 degrees a second about its own vertical axis.
  const engine::Quaternion before = model->transform()->localRotation();
  Frames(30);
  const engine::Quaternion after = model->transform()->localRotation();
  const float turned = glm::degrees(glm::angle(glm::inverse(before) * after));
  EXPECT_NEAR(turned, 45.0f, 1.0f);
  const engine::Vector3 axis = glm::axis(glm::inverse(before) * after);
  EXPECT_NEAR(std::fabs(axis.y), 1.0f, 1e-3f) << "about the vertical axis";

  // One character and one theme: no arrows; no accessory owned: no accessory selector.
  EXPECT_FALSE(Shown(loadoutState->charSelect.get()));
  EXPECT_FALSE(Shown(loadoutState->themeSelect.get()));
  EXPECT_FALSE(Shown(loadoutState->accessoriesSelector.get()));
  EXPECT_FALSE(Shown(loadoutState->powerupSelect.get())) << "no power-up in the stock";
  EXPECT_FALSE(Shown(loadoutState->tutorialBlocker.get()));
}

TEST_F(LoadoutStateTest, SelectorsWrapAroundTheOwnedCharactersThemesAndAccessories) {
  BuildMenus(true, 0, [](PlayerData& p) {
    p.characters = {"Alley Tom", "Alley Tom", "Alley Tom"};
    p.usedCharacter = 2;
    p.themes = {"Day", "Day"};
    p.characterAccessories = {"Alley Tom:Party Hat", "Alley Tom:Red Scarf"};
  });
  ASSERT_TRUE(UntilReady());
  PlayerData* pd = PlayerData::instance();
  EXPECT_TRUE(Shown(loadoutState->charSelect.get()));
  EXPECT_TRUE(Shown(loadoutState->themeSelect.get()));
  EXPECT_TRUE(Shown(loadoutState->accessoriesSelector.get()));
  EXPECT_EQ(loadoutState->ownedAccessories(), (std::vector<int32_t>{0, 1}));
  EXPECT_FLOAT_EQ(loadoutState->charPosition->position().x, LoadoutState::k_OwnedAccessoriesCharacterOffset);

  loadoutState->ChangeCharacter(1);
  EXPECT_EQ(pd->usedCharacter, 0);
  ASSERT_TRUE(RunUntil([&] { return !loadoutState->isLoadingCharacter(); }, 30));
  loadoutState->ChangeCharacter(-1);
  EXPECT_EQ(pd->usedCharacter, 2);
  ASSERT_TRUE(RunUntil([&] { return !loadoutState->isLoadingCharacter(); }, 30));
  loadoutState->ChangeTheme(1);
  EXPECT_EQ(pd->usedTheme, 1);
  loadoutState->ChangeTheme(1);
  EXPECT_EQ(pd->usedTheme, 0);

  // Accessories: none, the hat, the scarf, none; back from none to the last.
  Character* c = loadoutState->characterModel()->GetComponent<Character>();
  const auto shown = [&](int i) { return c->accessories[static_cast<size_t>(i)]->gameObject()->activeSelf(); };
  struct Step {
    int dir;
    int used;
    const char* name;
  };
  const Step steps[] = {{1, 0, "Party Hat"}, {1, 1, "Red Scarf"}, {1, -1, "None"}, {-1, 1, "Red Scarf"}, {-1, 0, "Party Hat"}};
  for (const Step& s : steps) {
    loadoutState->ChangeAccessory(s.dir);
    EXPECT_EQ(pd->usedAccessory, s.used);
    EXPECT_EQ(Caption(loadoutState->accesoryNameDisplay), s.name);
    EXPECT_EQ(shown(0), s.used == 0);
    EXPECT_EQ(shown(1), s.used == 1);
  }
  // The run wears what the loadout showed.
  loadoutState->StartGame();
  RunUntilMoving();
  ASSERT_NE(controller->character.get(), nullptr);
  EXPECT_TRUE(controller->character->accessories[0]->gameObject()->activeSelf());
}

TEST_F(LoadoutStateTest, APowerupIsChosenFromTheStockAndCarriedIntoTheRun) {
  BuildMenus(true, 0, [](PlayerData& p) { p.consumables = {{ConsumableType::INVINCIBILITY, 2}}; });
  ASSERT_TRUE(UntilReady());
  ASSERT_TRUE(Shown(loadoutState->powerupSelect.get()));
  EXPECT_EQ(loadoutState->powerupIcon->sprite, loadoutState->noItemIcon);
  EXPECT_EQ(Caption(loadoutState->powerupCount), "");

  // Only kind 3 is owned: forward from none selects it, forward again returns to none.
  loadoutState->ChangeConsumable(1);
  EXPECT_EQ(loadoutState->powerupToUse(), ConsumableType::INVINCIBILITY);
  EXPECT_EQ(loadoutState->powerupIcon->sprite, powerups[3]->icon);
  EXPECT_EQ(Caption(loadoutState->powerupCount), "2");
  loadoutState->ChangeConsumable(1);
  EXPECT_EQ(loadoutState->powerupToUse(), ConsumableType::NONE);
  loadoutState->ChangeConsumable(-1);
  EXPECT_EQ(loadoutState->powerupToUse(), ConsumableType::INVINCIBILITY);

  // The stock of that kind runs out elsewhere (the settings' delete, say): entering resets it.
  PlayerData::instance()->consumables.clear();
  manager->SwitchState("Loadout");
  EXPECT_EQ(loadoutState->powerupToUse(), ConsumableType::NONE);
  EXPECT_FALSE(Shown(loadoutState->powerupSelect.get()));

  // With one left, starting the run takes it from the stock (saved) into the character's hands.
  PlayerData::instance()->consumables = {{ConsumableType::INVINCIBILITY, 1}};
  loadoutState->PopulatePowerup();
  loadoutState->ChangeConsumable(1);
  ASSERT_TRUE(UntilReady());
  CountSaves();
  loadoutState->StartGame();
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(PlayerData::instance()->consumables.empty());
  Consumable* carried = controller->inventory.get();
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->GetConsumableType(), ConsumableType::INVINCIBILITY);
  EXPECT_NE(carried, powerups[3]) << "a copy, not the registry's template";
  EXPECT_FALSE(carried->gameObject()->activeSelf());
  PlayerData::Create();  // the file
  EXPECT_TRUE(PlayerData::instance()->consumables.empty());
  EXPECT_EQ(loadoutState->powerupToUse(), ConsumableType::INVINCIBILITY) << "kept for the next visit";
}

TEST_F(LoadoutStateTest, TheChosenChallengeIsHandedToTheRunAndTheNextRunIsNormal) {
  BuildMenus();
  ASSERT_TRUE(UntilReady());
  struct Case {
    LoadoutState::Challenge challenge;
    const char* line;
    bool (*is)(const Modifier*);
  };
  const Case cases[] = {
      {LoadoutState::Challenge::LimitedLength, "Challenge: Sprint",
       [](const Modifier* m) { return dynamic_cast<const LimitedLengthRun*>(m) != nullptr; }},
      {LoadoutState::Challenge::SingleLife, "Challenge: One life",
       [](const Modifier* m) { return dynamic_cast<const SingleLifeRun*>(m) != nullptr; }},
      {LoadoutState::Challenge::Normal, "Normal run",
       [](const Modifier* m) { return typeid(*m) == typeid(Modifier); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    loadoutState->OpenChallenges();
    EXPECT_EQ(loadoutState->openPanel(), loadoutState->challengesPopup.get());
    loadoutState->ChooseChallenge(c.challenge);
    EXPECT_EQ(loadoutState->openPanel(), nullptr);
    EXPECT_EQ(Caption(loadoutState->challengeDisplay), c.line);
    loadoutState->StartGame();
    ASSERT_EQ(TopName(), "Game");
    ASSERT_NE(game->currentModifier, nullptr);
    EXPECT_TRUE(c.is(game->currentModifier.get()));
    EXPECT_EQ(loadoutState->modifier(), nullptr) << "the loadout keeps a plain one for the next run";
    game->QuitToLoadout();
    ASSERT_EQ(TopName(), "Loadout");
    EXPECT_EQ(Caption(loadoutState->challengeDisplay), "Normal run");
    ASSERT_TRUE(UntilReady());
  }
  const auto* sprint = dynamic_cast<const LimitedLengthRun*>(
      (loadoutState->ChooseChallenge(LoadoutState::Challenge::LimitedLength), loadoutState->modifier()));
  ASSERT_NE(sprint, nullptr);
  EXPECT_FLOAT_EQ(sprint->distance, loadoutState->limitedRunLength);
}

TEST_F(LoadoutStateTest, OneCharacterLoadsAtATimeAndTheShownOneIsTheSelectedOne) {
  GameObject* twin = GameObject::CreateTemplate("Twin");  // a second character, bare
  twin->AddComponent<Character>()->characterName = "Twin";
  engine::Addressables::RegisterTemplate("Twin", twin, {"characters"});
  BuildMenus(true, 0, [](PlayerData& p) { p.characters = {"Alley Tom", "Twin"}; });
  ASSERT_TRUE(UntilReady());
  ASSERT_EQ(Caption(loadoutState->charNameDisplay), "Alley Tom");

  engine::Addressables::SetDelay("Twin", 10);
  engine::Addressables::SetDelay("Alley Tom", 10);
  loadoutState->ChangeCharacter(1);  // Twin starts loading
  Frame();
  ASSERT_TRUE(loadoutState->isLoadingCharacter());
  const size_t pending = engine::Addressables::pendingCount();
  loadoutState->ChangeCharacter(1);  // back to Alley Tom while Twin loads: no second load
  EXPECT_EQ(PlayerData::instance()->usedCharacter, 0);
  Frame();
  EXPECT_EQ(engine::Addressables::pendingCount(), pending);
  EXPECT_EQ(Caption(loadoutState->charNameDisplay), "Alley Tom") << "the previous model stays until a load ends";

  // Twin arrives and is shown for a moment; the selection moved on, so Alley Tom loads next.
  ASSERT_TRUE(RunUntil([&] { return Caption(loadoutState->charNameDisplay) == "Twin"; }, 30));
  ASSERT_TRUE(RunUntil([&] { return Caption(loadoutState->charNameDisplay) == "Alley Tom"; }, 30));
  ASSERT_TRUE(RunUntil([&] { return !loadoutState->isLoadingCharacter(); }, 30));
  EXPECT_EQ(loadoutState->characterModel()->GetComponent<Character>()->characterName, "Alley Tom");
  Frame();
  EXPECT_EQ(loadoutState->charPosition->childCount(), 1) << "the models shown before are released";

  // A model that fails to load is reported, and the next change tries again.
  engine::Addressables::ClearControls();
  engine::Addressables::SetFailing("Twin");
  loadoutState->ChangeCharacter(1);
  ASSERT_TRUE(RunUntil([&] { return !loadoutState->isLoadingCharacter(); }, 30));
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "Unable to load character Twin."));
  engine::Addressables::SetFailing("Twin", false);
  loadoutState->ChangeCharacter(1);
  loadoutState->ChangeCharacter(1);
  ASSERT_TRUE(RunUntil([&] { return Caption(loadoutState->charNameDisplay) == "Twin"; }, 30));
}

TEST_F(LoadoutStateTest, AFirstPlayerSeesOnlyTheRunButtonUntilTheTutorialIsDone) {
  BuildMenus(false, 0, [](PlayerData& p) { p.ftueLevel = 1; });
  ASSERT_TRUE(UntilReady());
  EXPECT_TRUE(Shown(loadoutState->tutorialBlocker.get()));
  EXPECT_TRUE(Shown(loadoutState->tutorialPrompt.get()));
  loadoutState->StartGame();
  ASSERT_EQ(TopName(), "Game");
  EXPECT_TRUE(game->isTutorialRun());
  EXPECT_EQ(PlayerData::instance()->ftueLevel, 1) << "the tutorial run is not the first real run";

  PlayerData::instance()->tutorialDone = true;
  game->QuitToLoadout();
  EXPECT_FALSE(Shown(loadoutState->tutorialBlocker.get()));
  ASSERT_TRUE(UntilReady());
  loadoutState->StartGame();
  EXPECT_EQ(PlayerData::instance()->ftueLevel, 2);
  PlayerData::Create();
  EXPECT_EQ(PlayerData::instance()->ftueLevel, 2) << "saved";
}

TEST_F(LoadoutStateTest, TheKeysMoveIntoAPanelAndBackToTheButtonThatOpenedIt) {
  BuildMenus();
  ASSERT_TRUE(UntilReady());
  ButtonNavigator* nav = loadoutState->navigator.get();
  ASSERT_NE(nav, nullptr);
  auto highlighted = [&]() -> std::string {
    const int i = nav->selectedIndex();
    if (i < 0 || i >= static_cast<int>(nav->buttons.size()) || !nav->buttons[static_cast<size_t>(i)]) return "";
    const engine::Text* t = nav->buttons[static_cast<size_t>(i)]->GetComponentInChildren<engine::Text>();
    return t ? t->text : "";
  };
  for (int i = 0; i < 20 && highlighted() != "Challenges"; ++i) Press(KeyCode::DownArrow);
  ASSERT_EQ(highlighted(), "Challenges");
  Press(KeyCode::Return);
  ASSERT_EQ(loadoutState->openPanel(), loadoutState->challengesPopup.get());
  Frame();
  EXPECT_TRUE(nav->highlight->gameObject()->activeInHierarchy());
  EXPECT_TRUE(nav->highlight->transform()->IsChildOf(loadoutState->challengesPopup->transform()))
      << "the highlight moved into the panel";
  // Return presses the panel's highlighted button (its Close), then the one that opened it.
  Press(KeyCode::Return);
  EXPECT_EQ(loadoutState->openPanel(), nullptr);
  Frame();
  EXPECT_EQ(highlighted(), "Challenges");
  Press(KeyCode::Return);
  EXPECT_EQ(loadoutState->openPanel(), loadoutState->challengesPopup.get());
}

TEST_F(LoadoutStateTest, PanelsOpenAndCloseAndEscapeClosesTheOpenOneFirst) {
  BuildMenus(true, 0, [](PlayerData& p) {
    p.highscores = {{"Ann", 900}, {"Bob", 500}};
    p.missions.clear();
    for (float progress : {500.0f, 10.0f}) {
      auto m = std::make_unique<SingleRunMission>();
      m->max = 500;
      m->reward = 1;
      m->progress = progress;
      p.missions.push_back(std::move(m));
    }
  });
  ASSERT_TRUE(UntilReady());
  // The missions badge counts the complete ones.
  EXPECT_TRUE(Shown(loadoutState->missionsBadge.get()));
  EXPECT_EQ(Caption(loadoutState->missionsBadgeText), "1");

  loadoutState->Openleaderboard();
  Leaderboard* board = loadoutState->leaderboard.get();
  EXPECT_FALSE(board->displayPlayer);
  EXPECT_EQ(board->playerPlace(), -1);
  EXPECT_EQ(loadoutState->openPanel(), board->gameObject());
  Press(KeyCode::Escape);
  EXPECT_EQ(loadoutState->openPanel(), nullptr);
  EXPECT_EQ(TopName(), "Loadout");

  loadoutState->OpenMissions();
  Frames(8);
  MissionUI* missions = loadoutState->missionPopup.get();
  EXPECT_EQ(loadoutState->openPanel(), missions->gameObject());
  EXPECT_EQ(missions->missionPlace->childCount(), 3);  // two missions and a free slot
  Press(KeyCode::Escape);
  EXPECT_EQ(loadoutState->openPanel(), nullptr);

  // A build without the shop says so in one clear line, and the loadout stays. The settings
  // open over the loadout; Escape closes them, not the loadout.
  engine::Debug::ClearLines();
  loadoutState->GoToStore();
  EXPECT_EQ(engine::Debug::Count(engine::LogLevel::Info), 1);
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Info, "The shop is not in this version of the game."));
  SettingPopup* settings = loadoutState->settingPopup.get();
  ASSERT_NE(settings, nullptr);
  loadoutState->OpenSettings();
  EXPECT_TRUE(settings->isOpen());
  Press(KeyCode::Escape);
  EXPECT_FALSE(settings->isOpen());
  Frame();
  EXPECT_EQ(TopName(), "Loadout");

  // Leaving the loadout hides its panels and releases its model.
  loadoutState->OpenMissions();
  loadoutState->StartGame();
  EXPECT_FALSE(Shown(missions->gameObject()));
  EXPECT_FALSE(Shown(loadoutState->inventoryCanvas.get()));
  EXPECT_EQ(loadoutState->characterModel(), nullptr);
  EXPECT_FALSE(Shown(loadoutState->stage.get()));
}

TEST_F(LoadoutStateTest, KeysMoveOverTheButtonsAndPressThem) {
  BuildMenus();
  ASSERT_TRUE(UntilReady());
  // The first of the screen's buttons is "Run!": Return presses it.
  Press(KeyCode::Return);
  EXPECT_EQ(TopName(), "Game");
  game->QuitToLoadout();
  ASSERT_TRUE(UntilReady());
  // Up from "Run!" wraps to "Back"; the arrows of unowned choices are stepped over.
  Press(KeyCode::UpArrow);
  ASSERT_NE(loadoutState->navigator.get(), nullptr);
  EXPECT_EQ(loadoutState->navigator->buttons[static_cast<size_t>(loadoutState->navigator->selectedIndex())]->name(),
            "Back");
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);  // past "Run!" to the first action shown: "Missions"
  Press(KeyCode::Return);
  Frames(2);
  EXPECT_EQ(loadoutState->openPanel(), loadoutState->missionPopup->gameObject());
}

TEST_F(LoadoutStateTest, ASaveWithMoreScoresAndMissionsThanTheScreensShowKeepsThemAll) {
  BuildMenus(true, 0, [](PlayerData& p) {
    p.highscores.clear();
    for (int i = 0; i < 12; ++i) p.highscores.push_back({"P" + std::to_string(i), 1200 - 100 * i});
    p.missions.clear();
    for (int i = 0; i < 4; ++i) {
      auto m = std::make_unique<SingleRunMission>();
      m->max = 500;
      m->reward = 1;
      p.missions.push_back(std::move(m));
    }
  });
  ASSERT_TRUE(UntilReady());
  loadoutState->Openleaderboard();
  int rows = 0;
  for (int i = 0; i < loadoutState->leaderboard->entriesRoot->childCount(); ++i)
    rows += loadoutState->leaderboard->entriesRoot->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(rows, 10);
  loadoutState->leaderboard->Close();
  loadoutState->OpenMissions();
  Frames(8);
  EXPECT_EQ(loadoutState->missionPopup->missionPlace->childCount(), MissionUI::k_SlotCount);
  loadoutState->missionPopup->Close();
  // A run started and left saves the record: every score and mission is still in the file.
  loadoutState->StartGame();
  RunUntilMoving();
  game->QuitToLoadout();
  PlayerData::Create();
  EXPECT_EQ(PlayerData::instance()->highscores.size(), 12u);
  EXPECT_EQ(PlayerData::instance()->missions.size(), 4u);
}

}  // namespace
