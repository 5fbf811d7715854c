// Sections: helpers; challenges; entering and leaving; the tick; power-ups; characters and
// accessories; themes; the other controls; keys.

#include "flow/LoadoutState.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "audio/MusicPlayer.h"
#include "character/Character.h"
#include "character/CharacterDatabase.h"
#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "character/ConsumableDatabase.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "flow/Helpers.h"
#include "flow/LimitedLengthRun.h"
#include "flow/SeededRun.h"
#include "flow/SingleLifeRun.h"
#include "menus/Leaderboard.h"
#include "menus/MissionUI.h"
#include "menus/SettingPopup.h"
#include "menus/ShopUI.h"
#include "minis/BackOnEscape.h"
#include "minis/ButtonNavigator.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "track/PendingInstance.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"

using namespace engine;

// ---- helpers ----

namespace {

void Show(GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}
template <class T>
void Show(const Handle<T>& c, bool shown) {
  if (T* t = c.get()) Show(t->gameObject(), shown);
}
void Show(const Handle<GameObject>& go, bool shown) { Show(go.get(), shown); }

bool Open(const GameObject* go) { return go && go->activeInHierarchy(); }
template <class T>
bool Open(const Handle<T>& c) {
  const T* t = c.get();
  return t && t->gameObject()->activeInHierarchy();
}

void SetText(const Handle<Text>& label, std::string_view value) {
  if (Text* t = label.get(); t && t->text != value) t->text.assign(value.data(), value.size());
}

std::string_view Decimal(char (&buf)[16], int32_t v) {
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}

// A picture shows only when there is one: an image without a sprite would draw a plain
// white rectangle.
void SetPicture(const Handle<Image>& image, const SpritePtr& sprite) {
  Image* img = image.get();
  if (!img) return;
  if (img->sprite != sprite) img->sprite = sprite;
  img->setEnabled(sprite != nullptr);
}

// The caption of a button: the first text among its children.
Text* CaptionOf(Button* b) { return b ? b->gameObject()->GetComponentInChildren<Text>(true) : nullptr; }

// Wraps `value + dir` into 0 .. count - 1.
int32_t Wrapped(int32_t value, int32_t count) {
  if (value >= count) return 0;
  if (value < 0) return count - 1;
  return value;
}

const std::string* SelectedName(const std::vector<std::string>& list, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(index)];
}

}  // namespace

// ---- challenges ----

const char* LoadoutState::ChallengeName(Challenge c) {
  switch (c) {
    case Challenge::Normal: return "Normal run";
    case Challenge::LimitedLength: return "Sprint";
    case Challenge::WeeklyTrack: return "Weekly track";
    case Challenge::SingleLife: return "One life";
  }
  return "";
}

std::string LoadoutState::ChallengeDescription(Challenge c) const {
  switch (c) {
    case Challenge::Normal: return "Three lives and a second chance";
    case Challenge::LimitedLength: {
      char buf[16];
      return "The run stops after " + std::string(Decimal(buf, static_cast<int32_t>(limitedRunLength))) + " m";
    }
    case Challenge::WeeklyTrack: return "This week's track, the same all week";
    case Challenge::SingleLife: return "A single life, no second chance";
  }
  return "";
}

void LoadoutState::ChooseChallenge(Challenge c) {
  switch (c) {
    case Challenge::Normal: SetModifier(nullptr); break;
    case Challenge::LimitedLength: SetModifier(std::make_shared<LimitedLengthRun>(limitedRunLength)); break;
    case Challenge::WeeklyTrack: SetModifier(std::make_shared<SeededRun>()); break;
    case Challenge::SingleLife: SetModifier(std::make_shared<SingleLifeRun>()); break;
  }
  m_Run->challenge = c;
  ShowChallenge();
  CloseChallenges();
}

void LoadoutState::SetModifier(std::shared_ptr<Modifier> modifier) {
  m_CurrentModifier = std::move(modifier);
  // A modifier set from elsewhere is not one of the challenges the panel names.
  if (!m_CurrentModifier.get()) m_Run->challenge = Challenge::Normal;
}

void LoadoutState::ShowChallenge() {
  const Challenge c = m_Run->challenge;
  if (c == Challenge::Normal)
    SetText(challengeDisplay, ChallengeName(c));
  else
    SetText(challengeDisplay, std::string("Challenge: ") + ChallengeName(c));
}

void LoadoutState::OpenChallenges() {
  if (GameObject* p = challengesPopup.get()) Show(p, true);
}

void LoadoutState::CloseChallenges() { Show(challengesPopup, false); }

// ---- entering and leaving ----

void LoadoutState::Enter(AState* from) {
  (void)from;
  LoadoutControls::SetOnTop(this);  // the shop's close and the settings refresh it now
  PlayerData* pd = PlayerData::instance();
  Show(tutorialBlocker, pd && !pd->tutorialDone);
  Show(tutorialPrompt, false);

  Show(inventoryCanvas, true);
  if (MissionUI* m = missionPopup.get()) m->Close();
  if (Leaderboard* l = leaderboard.get()) l->Close();
  CloseChallenges();

  SetText(charNameDisplay, "");
  SetText(themeNameDisplay, "");

  m_Run->uiLayer = std::max(0, LayerMask::NameToLayer("UI"));

  Show(stage, true);
  Show(skyMeshFilter, true);
  Show(UIGroundFilter, true);

  Shader::SetGlobalFloat("_BlinkingValue", 0.0f);

  if (MusicPlayer* music = MusicPlayer::instance()) music->SetMainTheme(menuTheme);

  if (Button* run = runButton.get()) {
    run->setInteractable(false);
    if (Text* caption = CaptionOf(run)) caption->text = "Loading...";
  }

  if (pd && m_Run->powerupToUse != ConsumableType::NONE) {
    auto it = pd->consumables.find(m_Run->powerupToUse);
    if (it == pd->consumables.end() || it->second <= 0) UnequipPowerup();
  }

  m_Run->shownBalance[0] = m_Run->shownBalance[1] = m_Run->shownBadge = -1;
  ShowChallenge();
  ShowBalances();
  if (ButtonNavigator* nav = navigator.get()) nav->SteerScreen(screenButtons);
  Refresh();
}

void LoadoutState::Exit(AState* to) {
  LoadoutControls::SetOnTop(nullptr);
  if (SettingPopup* s = settingPopup.get(); s && s->isOpen()) s->Close();
  // The population tasks end here: a model that arrives later is released on delivery.
  StopAllCoroutines();
  m_Run->loadingCharacter = false;

  if (MissionUI* m = missionPopup.get()) m->Close();
  if (Leaderboard* l = leaderboard.get()) l->Close();
  CloseChallenges();
  Show(inventoryCanvas, false);

  if (GameObject* model = m_Character->get()) Addressables::ReleaseInstance(model);
  m_Character = Handle<GameObject>();

  Show(skyMeshFilter, false);
  Show(UIGroundFilter, false);
  Show(stage, false);

  auto* game = dynamic_cast<GameState*>(to);
  if (!game) return;
  std::shared_ptr<Modifier> handed = m_CurrentModifier.get();
  game->currentModifier = handed ? std::move(handed) : std::make_shared<Modifier>();
  m_CurrentModifier = std::shared_ptr<Modifier>();
  m_Run->challenge = Challenge::Normal;

  const ConsumableType kind = m_Run->powerupToUse;
  if (kind == ConsumableType::NONE) return;
  PlayerData* pd = PlayerData::instance();
  Consumable* tmpl = ConsumableDatabase::GetConsumbale(kind);
  TrackManager* tm = game->trackManager.get();
  CharacterInputController* runner = tm ? CharacterInputController::Of(tm) : nullptr;
  const auto held = pd ? pd->consumables.find(kind) : std::map<ConsumableType, int32_t>::iterator();
  // Nothing is taken from the stock unless the run can carry it.
  if (!pd || !tmpl || !runner || held == pd->consumables.end() || held->second <= 0) {
    Debug::LogWarning("The chosen power-up cannot be carried into this run; the stock keeps it.", this);
    return;
  }
  pd->Consume(kind);
  GameObject* copy = Instantiate(tmpl->gameObject());
  copy->SetActive(false);
  if (Consumable* old = runner->inventory.get()) Addressables::ReleaseInstance(old->gameObject());
  runner->inventory = copy->GetComponent<Consumable>();
}

// ---- the tick ----

void LoadoutState::Tick() {
  ReadKeys();

  Button* run = runButton.get();
  if (run && !run->interactable() && ThemeDatabase::loaded() && CharacterDatabase::loaded()) {
    run->setInteractable(true);
    if (Text* caption = CaptionOf(run)) caption->text = "Run!";
    Show(tutorialPrompt, true);
  }

  if (GameObject* model = m_Character->get())
    model->transform()->Rotate(Vector3(0.0f, k_CharacterRotationSpeed * Time::deltaTime(), 0.0f));

  PlayerData* pd = PlayerData::instance();
  Show(charSelect, pd && pd->characters.size() > 1);
  Show(themeSelect, pd && pd->themes.size() > 1);
  ShowBalances();
}

void LoadoutState::ShowBalances() {
  PlayerData* pd = PlayerData::instance();
  if (!pd) return;
  char buf[16];
  RunState& r = *m_Run;
  if (r.shownBalance[0] != pd->coins) {
    r.shownBalance[0] = pd->coins;
    SetText(coinsDisplay, Decimal(buf, pd->coins));
  }
  if (r.shownBalance[1] != pd->premium) {
    r.shownBalance[1] = pd->premium;
    SetText(premiumDisplay, Decimal(buf, pd->premium));
  }
  int32_t complete = 0;
  for (const auto& m : pd->missions) complete += m->isComplete() ? 1 : 0;
  if (r.shownBadge != complete) {
    r.shownBadge = complete;
    SetText(missionsBadgeText, Decimal(buf, complete));
    Show(missionsBadge, complete > 0);
  }
}

// ---- power-ups ----

void LoadoutState::PopulatePowerup() {
  Show(powerupIcon, true);
  PlayerData* pd = PlayerData::instance();
  if (!pd || pd->consumables.empty()) {
    Show(powerupSelect, false);
    return;
  }
  Show(powerupSelect, true);
  const ConsumableType kind = m_Run->powerupToUse;
  Consumable* c = kind == ConsumableType::NONE ? nullptr : ConsumableDatabase::GetConsumbale(kind);
  if (!c) {
    SetPicture(powerupIcon, noItemIcon);
    SetText(powerupCount, "");
    SetText(powerupNameDisplay, "None");
    return;
  }
  SetPicture(powerupIcon, c->icon);
  auto it = pd->consumables.find(kind);
  char buf[16];
  SetText(powerupCount, Decimal(buf, it == pd->consumables.end() ? 0 : it->second));
  SetText(powerupNameDisplay, c->GetConsumableName());
}

void LoadoutState::ChangeConsumable(int dir) {
  PlayerData* pd = PlayerData::instance();
  if (dir == 0) return;
  for (int tries = 0; tries < k_PowerupKinds; ++tries) {
    int32_t& i = m_Run->usedPowerupIndex;
    i += dir;
    if (i >= k_PowerupKinds) i = 0;
    if (i < 0) i = k_PowerupKinds - 1;
    const auto kind = static_cast<ConsumableType>(i);
    bool qualifies = kind == ConsumableType::NONE;
    if (!qualifies && pd) {
      auto it = pd->consumables.find(kind);
      qualifies = it != pd->consumables.end() && it->second > 0;
    }
    if (qualifies) {
      m_Run->powerupToUse = kind;
      PopulatePowerup();
      return;
    }
  }
}

void LoadoutState::UnequipPowerup() {
  m_Run->powerupToUse = ConsumableType::NONE;
  // The selector's cursor goes back with it, so the next step starts from "none" (left on
  // the old kind, a step forward would pass over that kind when it is owned again).
  m_Run->usedPowerupIndex = 0;
}

// ---- characters and accessories ----

Task LoadoutState::PopulateCharacters() {
  Show(accessoriesSelector, false);
  if (PlayerData* pd = PlayerData::instance()) pd->usedAccessory = -1;
  m_Run->usedAccessory = -1;

  if (m_Run->loadingCharacter) co_return;  // a load is running; it picks the change up
  m_Run->loadingCharacter = true;

  // The registry may not know the name yet (it is still loading): ask again every second.
  Character* entry = nullptr;
  std::string name;
  for (;;) {
    PlayerData* pd = PlayerData::instance();
    const std::string* selected = pd ? SelectedName(pd->characters, pd->usedCharacter) : nullptr;
    name = selected ? *selected : std::string();
    entry = CharacterDatabase::GetCharacter(name);
    if (entry) break;
    co_await WaitForSeconds(1.0f);
  }

  PlayerData* pd = PlayerData::instance();
  std::vector<int32_t>& owned = *m_OwnedAccesories;
  owned.clear();
  for (size_t i = 0; i < entry->accessories.size(); ++i) {
    const CharacterAccessories* a = entry->accessories[i].get();
    if (!a || !pd) continue;
    const std::string key = entry->characterName + ":" + a->accessoryName;
    for (const std::string& have : pd->characterAccessories)
      if (have == key) {
        owned.push_back(static_cast<int32_t>(i));
        break;
      }
  }
  if (Transform* stand = charPosition.get()) {
    Vector3 p = stand->position();
    p.x = owned.empty() ? 0.0f : k_OwnedAccessoriesCharacterOffset;
    stand->setPosition(p);
  }
  Show(accessoriesSelector, !owned.empty());

  auto op = Addressables::InstantiateAsync(entry->characterName);
  PendingInstance pending(op);
  GameObject* model = co_await op;
  pending.Take();
  if (!model) {
    Debug::LogWarning("Unable to load character " + name + ".");
    // The next change of character tries again.
    m_Run->loadingCharacter = false;
    co_return;
  }
  Helpers::SetRendererLayerRecursive(model, m_Run->uiLayer);
  if (Transform* stand = charPosition.get()) model->transform()->SetParent(stand, false);
  model->transform()->setLocalRotation(math::AngleAxis(180.0f, math::Up()));
  if (GameObject* old = m_Character->get()) Addressables::ReleaseInstance(old);
  m_Character = Handle<GameObject>(model);
  SetText(charNameDisplay, name);
  // Out of sight until its accessories are set up at the end of the frame.
  model->transform()->setLocalPosition(Vector3(1000.0f, 0.0f, 0.0f));

  co_await EndOfFrame();
  if (GameObject* shown = m_Character->get()) {
    shown->transform()->setLocalPosition(Vector3(0.0f));
    SetupAccessory();
  }
  m_Run->loadingCharacter = false;

  // The selection moved on while this model loaded: show the one selected now, so the run
  // never starts with a character other than the one on screen.
  pd = PlayerData::instance();
  const std::string* now = pd ? SelectedName(pd->characters, pd->usedCharacter) : nullptr;
  if (now && *now != name) StartCoroutine(PopulateCharacters());
}

void LoadoutState::SetupAccessory() {
  PlayerData* pd = PlayerData::instance();
  const int32_t used = pd ? pd->usedAccessory : -1;
  GameObject* model = m_Character->get();
  Character* c = model ? model->GetComponent<Character>() : nullptr;
  if (c) c->SetupAccesory(used);
  const CharacterAccessories* a =
      c && used >= 0 && used < static_cast<int32_t>(c->accessories.size()) ? c->accessories[static_cast<size_t>(used)].get()
                                                                           : nullptr;
  if (!a) {
    SetText(accesoryNameDisplay, "None");
    if (Image* img = accessoryIconDisplay.get()) img->setEnabled(false);
    return;
  }
  SetText(accesoryNameDisplay, a->accessoryName);
  SetPicture(accessoryIconDisplay, a->accessoryIcon);
}

void LoadoutState::ChangeCharacter(int dir) {
  PlayerData* pd = PlayerData::instance();
  if (!pd || pd->characters.empty()) return;
  pd->usedCharacter = Wrapped(pd->usedCharacter + dir, static_cast<int32_t>(pd->characters.size()));
  StartCoroutine(PopulateCharacters());
}

void LoadoutState::ChangeAccessory(int dir) {
  const int32_t count = static_cast<int32_t>(m_OwnedAccesories->size());
  int32_t& cursor = m_Run->usedAccessory;
  cursor += dir;
  if (cursor >= count) cursor = -1;
  if (cursor < -1) cursor = count - 1;
  if (PlayerData* pd = PlayerData::instance())
    pd->usedAccessory = cursor == -1 ? -1 : (*m_OwnedAccesories)[static_cast<size_t>(cursor)];
  SetupAccessory();
}

// ---- themes ----

Task LoadoutState::PopulateTheme() {
  ThemeData* theme = nullptr;
  while (!theme) {
    PlayerData* pd = PlayerData::instance();
    const std::string* selected = pd ? SelectedName(pd->themes, pd->usedTheme) : nullptr;
    theme = selected ? ThemeDatabase::GetThemeData(*selected) : nullptr;
    co_await NextFrame();
  }
  // The theme may have gone while waiting (the registry reset by a test).
  PlayerData* pd = PlayerData::instance();
  const std::string* selected = pd ? SelectedName(pd->themes, pd->usedTheme) : nullptr;
  theme = selected ? ThemeDatabase::GetThemeData(*selected) : nullptr;
  if (!theme) co_return;
  SetText(themeNameDisplay, theme->themeName);
  SetPicture(themeIcon, theme->themeIcon);
  if (MeshFilter* sky = skyMeshFilter.get()) sky->sharedMesh = theme->skyMesh;
  if (MeshFilter* ground = UIGroundFilter.get()) ground->sharedMesh = theme->UIGroundMesh;
}

void LoadoutState::ChangeTheme(int dir) {
  PlayerData* pd = PlayerData::instance();
  if (!pd || pd->themes.empty()) return;
  pd->usedTheme = Wrapped(pd->usedTheme + dir, static_cast<int32_t>(pd->themes.size()));
  StartCoroutine(PopulateTheme());
}

// ---- the other controls ----

void LoadoutState::Refresh() {
  PopulatePowerup();
  StartCoroutine(PopulateCharacters());
  StartCoroutine(PopulateTheme());
}

void LoadoutState::StartGame() {
  Button* run = runButton.get();
  if (run && !run->interactable()) return;  // the registries are still loading
  if (PlayerData* pd = PlayerData::instance(); pd && pd->tutorialDone && pd->ftueLevel == 1) {
    pd->ftueLevel = 2;
    pd->Save();
  }
  if (GameManager* m = manager.get()) m->SwitchState("Game");
}

void LoadoutState::Openleaderboard() {
  Leaderboard* l = leaderboard.get();
  if (!l) return;
  l->displayPlayer = false;
  l->forcePlayerDisplay = false;
  l->Open();
}

void LoadoutState::OpenMissions() {
  if (MissionUI* m = missionPopup.get()) m->CallOpen();
}

void LoadoutState::GoToStore() { ShopUI::LoadOver(); }

void LoadoutState::OpenSettings() {
  if (SettingPopup* s = settingPopup.get())
    s->Open();
  else
    Debug::Log("This screen has no settings popup.", this);
}

void LoadoutState::GoBack() {
  if (BackOnEscape* b = back.get()) b->GoBack();
}

GameObject* LoadoutState::openPanel() const {
  if (Open(challengesPopup.get())) return challengesPopup.get();
  if (Open(missionPopup)) return missionPopup->gameObject();
  if (Open(leaderboard)) return leaderboard->gameObject();
  return nullptr;
}

// ---- keys ----

void LoadoutState::ReadKeys() {
  // The shop over the loadout and the settings popup read their own keys.
  if (ShopUI::isOpenOrLoading()) return;
  if (SettingPopup* s = settingPopup.get(); s && s->keysTaken()) return;
  GameObject* panel = openPanel();
  // A panel's rows come and go (the missions panel rebuilds): follow its buttons.
  if (ButtonNavigator* nav = navigator.get())
    nav->FollowPanel(panel, screenButtons, missionPopup && panel == missionPopup->gameObject());

  const bool back = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1);
  if (back) {
    if (panel) {
      if (panel == challengesPopup.get())
        CloseChallenges();
      else if (missionPopup && panel == missionPopup->gameObject())
        missionPopup->Close();
      else if (leaderboard)
        leaderboard->Close();
    } else {
      GoBack();
    }
    return;
  }
  if (ButtonNavigator* nav = navigator.get()) nav->ReadArrowKeys();
}
