// Sections: identifiers and construction; entering and leaving; the tick; the run screen;
// the end of the run and the popup; pause; tutorial; desktop controls.

#include "flow/GameState.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "audio/MusicPlayer.h"
#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "flow/GameManager.h"
#include "flow/RunSetup.h"
#include "menus/PowerupIcon.h"
#include "minis/ButtonNavigator.h"
#include "platform/animation/Animator.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Color.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "track/TrackSpawner.h"

using namespace engine;

// ---- identifiers and construction ----

const int32_t GameState::s_DeadHash = Animator::StringToHash("Dead");

namespace {
void Show(GameObject* obj, bool shown) {
  if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}
template <class T>
void Show(const Handle<T>& c, bool shown) {
  if (T* t = c.get()) Show(t->gameObject(), shown);
}
void Show(const Handle<GameObject>& obj, bool shown) { Show(obj.get(), shown); }

// Sets a label only when its text changes, so steady frames neither copy nor re-lay text.
void SetText(const Handle<Text>& label, std::string_view value) {
  Text* t = label.get();
  if (t && t->text != value) t->text.assign(value.data(), value.size());
}

// "a/b" into `out` (reused).
std::string_view Fraction(std::string& out, int32_t a, int32_t b) {
  out.clear();
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, a);
  out.append(buf, r.ptr);
  out.push_back('/');
  r = std::to_chars(buf, buf + sizeof buf, b);
  out.append(buf, r.ptr);
  return out;
}

std::string_view Decimal(char (&buf)[32], int64_t v, std::string_view prefix = {},
                         std::string_view suffix = {}) {
  size_t n = prefix.copy(buf, sizeof buf);
  auto r = std::to_chars(buf + n, buf + sizeof buf - suffix.size(), v);
  n = static_cast<size_t>(r.ptr - buf);
  n += suffix.copy(buf + n, sizeof buf - n);
  return std::string_view(buf, n);
}

CharacterInputController* ControllerOf(const Handle<TrackManager>& tm) {
  return CharacterInputController::Of(tm.get());
}
}  // namespace

// ---- entering and leaving ----

AudioClipPtr GameState::RunMusic() const {
  const PlayerData* pd = PlayerData::instance();
  if (!pd || !pd->tutorialDone) return gameTheme;  // the tutorial has a theme of its own
  if (pd->usedTheme < 0 || static_cast<size_t>(pd->usedTheme) >= pd->themes.size()) return gameTheme;
  const ThemeData* theme = ThemeDatabase::GetThemeData(pd->themes[static_cast<size_t>(pd->usedTheme)]);
  return theme && theme->gameTheme ? theme->gameTheme : gameTheme;
}

void GameState::Enter(AState* from) {
  (void)from;
  m_Run->countdownRectTransform = countdownText ? countdownText->rectTransform() : nullptr;

  m_Run->lifeHearts.clear();
  if (RectTransform* lives = lifeRectTransform.get()) {
    Transform* t = lives->transform();
    for (int i = 0; i < k_MaxLives && i < t->childCount(); ++i)
      m_Run->lifeHearts.emplace_back(t->GetChild(i)->gameObject()->GetComponent<Image>());
  }

  // The run's theme in the music's first layer (a restart of all layers when it was not).
  if (MusicPlayer* music = MusicPlayer::instance()) music->SetMainTheme(RunMusic());

  m_Run->gameoverSelectionDone = false;
  StartGame();
}

void GameState::Exit(AState* to) {
  Show(canvas, false);
  ShowBanner(false);
  ClearPowerup();
  if (*onLeft) (*onLeft)(to);
}

void GameState::StartGame() {
  TrackManager* tm = trackManager.get();
  CharacterInputController* ctrl = ControllerOf(trackManager);
  if (!tm || !ctrl) {
    Debug::LogError("The run state has no track manager or character; no run can start.", this);
    return;
  }

  Show(canvas, true);
  Show(pauseMenu, false);
  Show(wholeUI, true);
  Show(gameOverPopup, false);
  m_Run->bannerLeft = 0;
  m_Run->completeMissions = -1;
  if (GameObject* banner = missionBanner.get(); banner && m_Run->bannerParts.empty()) {
    std::vector<Graphic*> parts;
    banner->GetComponentsInChildren<Graphic>(parts, true);
    for (Graphic* g : parts) m_Run->bannerParts.emplace_back(g, g->color.a);
  }
  Show(missionBanner, true);
  ShowBanner(false);
  if (PlayerData* pd = PlayerData::instance()) {
    auto& texts = m_Run->bannerTexts;
    texts.resize(pd->missions.size());
    size_t longest = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      texts[i] = "Mission complete!\n" + pd->missions[i]->GetMissionDesc();
      if (texts[i].size() > texts[longest].size()) longest = i;
    }
    // The longest of them, clear, so the screen has room for any of them from the start.
    if (Text* t = missionBannerText.get(); t && !texts.empty()) t->text = texts[longest];
  }
  Show(trackFailedPopup, false);
  Show(sideSlideTuto, false);
  Show(upSlideTuto, false);
  Show(downSlideTuto, false);
  Show(finishTuto, false);
  Show(tutorialValidatedObstacles, false);

  if (!tm->isRerun()) ctrl->setCurrentLife(ctrl->maxLife);

  currentModifier->OnRunStart(this);

  PlayerData* pd = PlayerData::instance();
  m_Run->isTutorial = pd ? !pd->tutorialDone : false;
  tm->setIsTutorial(m_Run->isTutorial);

  Show(pauseButton, !m_Run->isTutorial);

  if (m_Run->isTutorial) {
    if (!tm->isRerun()) {
      // A tutorial started afresh (after quitting one half-way) starts its lessons over,
      // as its track does.
      ctrl->currentTutorialLevel = 0;
      ctrl->tutorialWaitingForValidation = false;
      m_Run->tutorialClearedObstacle = 0;
      m_Run->countObstacles = true;
      m_Run->currentSegmentObstacleIndex = 0;
      m_Run->nextValidSegment = nullptr;
      if (CharacterCollider* cc = ctrl->characterCollider.get()) cc->setTutorialHitObstacle(false);
    }
    Show(tutorialValidatedObstacles, true);
    SetText(tutorialValidatedObstacles, Fraction(m_Run->scratch, 0, k_ObstacleToClear));
    m_Run->displayTutorial = true;

    // The callbacks hold a handle, so a destroyed state is never called back.
    Handle<GameState> self(this);
    if (TrackSpawner* spawner = tm->spawner())
      spawner->newSegmentCreated = [self](TrackSegment* segment) {
        GameState* s = self.get();
        TrackManager* t = s ? s->trackManager.get() : nullptr;
        if (!t) return;
        if (t->currentZone() != 0 && !s->m_Run->countObstacles && !s->m_Run->nextValidSegment)
          s->m_Run->nextValidSegment = segment;
      };
    tm->currentSegementChanged = [self](TrackSegment* segment) {
      (void)segment;
      GameState* s = self.get();
      TrackManager* t = s ? s->trackManager.get() : nullptr;
      CharacterInputController* c = s ? ControllerOf(s->trackManager) : nullptr;
      if (!t || !c) return;
      s->m_Run->currentSegmentObstacleIndex = 0;
      if (!s->m_Run->countObstacles && s->m_Run->nextValidSegment &&
          t->currentSegment() == s->m_Run->nextValidSegment.get()) {
        c->currentTutorialLevel += 1;
        s->m_Run->countObstacles = true;
        s->m_Run->displayTutorial = true;
        s->m_Run->nextValidSegment = nullptr;
        // A hit on the way from the last lesson is not this lesson's: its first obstacle,
        // got past cleanly, must count.
        if (CharacterCollider* cc = c->characterCollider.get()) cc->setTutorialHitObstacle(false);
        SetText(s->tutorialValidatedObstacles,
                Fraction(s->m_Run->scratch, s->m_Run->tutorialClearedObstacle, k_ObstacleToClear));
      }
    };
  }

  m_Run->finished = false;
  m_Run->powerupIcons.clear();
  if (!tm->isRerun()) ++m_Run->runsBegun;

  StartCoroutine(RunSetup::Begin(tm));
}

// ---- the tick ----

void GameState::Tick() {
  ReadPauseKeys();

  if (m_Run->finished) {
    Show(adsForLifeButton, false);
    return;
  }

  TrackManager* tm = trackManager.get();
  CharacterInputController* ctrl = ControllerOf(trackManager);
  if (!tm || !ctrl || !tm->isLoaded()) return;

  if (const TrackSpawner* spawner = tm->spawner(); spawner && spawner->buildFailed()) {
    EndUnbuildableRun();
    return;
  }

  if (ctrl->currentLife() <= 0) {
    // Nothing of the run can be used while the character lies dead (the wait and the
    // second-chance popup): the carried power-up stays carried, for a second chance or back
    // to the stock. The commands come free again with the next countdown.
    Show(pauseButton, false);
    ctrl->setCommandsHeld(true);
    ctrl->CleanConsumable();
    if (Character* model = ctrl->character.get())
      if (Animator* a = model->animator.get()) a->SetBool(s_DeadHash, true);
    if (CharacterCollider* cc = ctrl->characterCollider.get()) Show(cc->koParticle, true);
    StartCoroutine(WaitForGameOver());  // its first step runs now and sets m_Run->finished
  }

  // Power-up pass: tick each one; the ones that ended are removed after the pass.
  auto& active = ctrl->consumables();
  m_Run->ended.clear();
  for (size_t i = 0; i < active.size(); ++i) {
    Consumable* c = active[i].get();
    if (!c) continue;
    Handle<PowerupIcon> icon;
    for (const auto& h : m_Run->powerupIcons)
      if (PowerupIcon* p = h.get(); p && p->linkedConsumable.get() == c) {
        icon = h;
        break;
      }
    c->Tick(ctrl);
    if (!c->active()) {
      m_Run->ended.emplace_back(active[i], icon);
    } else if (!icon) {
      if (GameObject* prefab = PowerupIconPrefab.get()) {
        GameObject* obj = Instantiate(prefab);
        if (PowerupIcon* p = obj->GetComponent<PowerupIcon>()) {
          p->linkedConsumable = c;
          if (RectTransform* zone = powerupZone.get()) obj->transform()->SetParent(zone->transform(), false);
          m_Run->powerupIcons.emplace_back(p);
        }
      }
    }
  }

  for (auto& [consumable, icon] : m_Run->ended) {
    Consumable* c = consumable.get();
    if (!c) continue;
    c->Ended(ctrl);
    Addressables::ReleaseInstance(c->gameObject());
    if (PowerupIcon* p = icon.get()) Object::Destroy(p->gameObject());
    for (size_t i = 0; i < active.size(); ++i)
      if (active[i].get() == c) {
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    for (size_t i = 0; i < m_Run->powerupIcons.size(); ++i)
      if (m_Run->powerupIcons[i] == icon) {
        m_Run->powerupIcons.erase(m_Run->powerupIcons.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
  }
  m_Run->ended.clear();

  if (m_Run->isTutorial) TutorialCheckObstacleClear();

  UpdateUI();
  WatchMissions();

  currentModifier->OnRunTick(this);
}

void GameState::WatchMissions() {
  PlayerData* pd = PlayerData::instance();
  if (!pd) return;
  int64_t now = 0;
  for (size_t i = 0; i < pd->missions.size() && i < 63; ++i)
    if (pd->missions[i]->isComplete()) now |= int64_t{1} << i;
  const int64_t before = m_Run->completeMissions;
  m_Run->completeMissions = now;
  if (before >= 0 && (now & ~before) != 0) {
    size_t first = 0;
    while (!((now & ~before) & (int64_t{1} << first))) ++first;
    if (Text* t = missionBannerText.get(); t && first < m_Run->bannerTexts.size()) t->text = m_Run->bannerTexts[first];
    ShowBanner(true);
    m_Run->bannerLeft = missionBannerSeconds;
  } else if (m_Run->bannerLeft > 0) {
    m_Run->bannerLeft -= Time::deltaTime();
    if (m_Run->bannerLeft <= 0) ShowBanner(false);
  }
}

void GameState::ShowBanner(bool shown) {
  for (auto& [part, alpha] : m_Run->bannerParts)
    if (Graphic* g = part.get()) g->color.a = shown ? alpha : 0.0f;
}

// ---- the run screen ----

void GameState::UpdateUI() {
  TrackManager* tm = trackManager.get();
  CharacterInputController* ctrl = ControllerOf(trackManager);
  if (!tm || !ctrl) return;
  char buf[32];

  SetText(coinText, Decimal(buf, ctrl->coins()));
  SetText(premiumText, Decimal(buf, ctrl->premium()));

  for (int i = 0; i < k_MaxLives && i < static_cast<int>(m_Run->lifeHearts.size()); ++i)
    if (Image* heart = m_Run->lifeHearts[static_cast<size_t>(i)].get())
      heart->color = ctrl->currentLife() > i ? Color::white() : Color::black();

  SetText(scoreText, Decimal(buf, tm->score()));
  SetText(multiplierText, Decimal(buf, tm->multiplier(), "x "));
  // Whole metres, rounded down.
  SetText(distanceText, Decimal(buf, static_cast<int64_t>(std::floor(tm->worldDistance())), {}, "m"));

  const float t = tm->timeToStart();
  RectTransform* countdown = m_Run->countdownRectTransform.get();
  if (t >= 0.0f) {
    Show(countdownText, true);
    SetText(countdownText, Decimal(buf, static_cast<int64_t>(std::ceil(t))));
    // Within each second the digit grows from near nothing to full size.
    const float s = std::floor(t) - t + 1.0f;
    if (countdown) countdown->setLocalScale(Vector3(s, s, s));
  } else if (countdown) {
    countdown->setLocalScale(Vector3(0.0f));
  }

  if (Image* icon = inventoryIcon.get()) {
    GameObject* holder = HeldPowerupButton();
    Consumable* held = ctrl->inventory.get();
    if (held && !m_Run->finished) {  // not while the character lies dead
      Show(holder, true);
      if (icon->sprite != held->icon) icon->sprite = held->icon;
    } else {
      Show(holder, false);
    }
  }
}

GameObject* GameState::HeldPowerupButton() const {
  Image* icon = inventoryIcon.get();
  if (!icon) return nullptr;
  Transform* parent = icon->transform()->parent();
  return parent ? parent->gameObject() : icon->gameObject();
}

void GameState::ClearPowerup() {
  for (const auto& h : m_Run->powerupIcons)
    if (PowerupIcon* p = h.get()) Object::Destroy(p->gameObject());
  if (CharacterInputController* ctrl = ControllerOf(trackManager))
    if (AudioSource* src = ctrl->powerupSource.get()) src->Stop();
  m_Run->powerupIcons.clear();
}

// ---- the end of the run and the popup ----

Task GameState::WaitForGameOver() {
  m_Run->finished = true;
  if (TrackManager* tm = trackManager.get()) tm->StopMove();
  Shader::SetGlobalFloat("_BlinkingValue", 0.0f);

  co_await WaitForSeconds(2.0f);  // game time: frozen while paused

  if (!currentModifier->OnRunEnd(this)) co_return;  // the modifier took over

  TrackManager* tm = trackManager.get();
  if (tm && tm->isRerun()) {
    if (GameManager* m = manager.get()) m->SwitchState("GameOver");
  } else {
    OpenGameOverPopup();
  }
}

void GameState::EndUnbuildableRun() {
  // Like the end of the lives, this blocks the ticks and the pause; there is nothing to
  // continue on, so no second chance is offered.
  m_Run->finished = true;
  if (TrackManager* tm = trackManager.get()) tm->StopMove();
  ClearPowerup();
  Show(pauseButton, false);
  Show(wholeUI, false);
  Show(countdownText, false);
  Show(tutorialValidatedObstacles, false);
  Show(trackFailedPopup, true);
}

void GameState::OpenGameOverPopup() {
  PlayerData* pd = PlayerData::instance();
  const int32_t owned = pd ? pd->premium : 0;
  if (Button* b = premiumForLifeButton.get()) b->setInteractable(owned >= k_PremiumForLifeCost);
  char buf[32];
  SetText(premiumCurrencyOwned, Decimal(buf, owned));
  ClearPowerup();
  Show(gameOverPopup, true);
}

void GameState::PremiumForLife() {
  if (m_Run->gameoverSelectionDone) return;
  m_Run->gameoverSelectionDone = true;
  if (PlayerData* pd = PlayerData::instance()) pd->premium -= k_PremiumForLifeCost;
  // Stored by the next save (the game-over screen or the next quit).
  if (CharacterInputController* ctrl = ControllerOf(trackManager))
    ctrl->setPremium(ctrl->premium() - std::min(ctrl->premium(), k_PremiumForLifeCost));
  SecondWind();
}

void GameState::GameOver() {
  if (m_Run->gameoverSelectionDone) return;
  m_Run->gameoverSelectionDone = true;
  if (GameManager* m = manager.get()) m->SwitchState("GameOver");
}

void GameState::ShowRewardedAd() {
  // Ends the run like GameOver; the switch is made here because GameOver would see the
  // choice as already taken.
  if (m_Run->gameoverSelectionDone) return;
  m_Run->gameoverSelectionDone = true;
  if (GameManager* m = manager.get()) m->SwitchState("GameOver");
}

void GameState::SecondWind() {
  CharacterInputController* ctrl = ControllerOf(trackManager);
  TrackManager* tm = trackManager.get();
  if (!ctrl || !tm) return;
  ctrl->setCurrentLife(1);
  tm->setIsRerun(true);
  StartGame();
}

// ---- pause ----

void GameState::Pause(bool displayMenu) {
  if (m_Run->finished || AudioListener::pause()) return;
  TrackManager* tm = trackManager.get();

  AudioListener::setPause(true);
  Time::setTimeScale(0.0f);

  Show(pauseButton, false);
  ShowPauseMenu(displayMenu);
  Show(wholeUI, false);
  if (CharacterInputController* ctrl = ControllerOf(trackManager)) ctrl->setCommandsHeld(displayMenu);
  m_Run->wasMoving = tm && tm->isMoving();
  if (tm) tm->StopMove();
}

void GameState::Resume() {
  if (GameObject* prompt = m_Run->promptUnderMenu.get()) {
    // The menu was opened over a lesson prompt: back to the prompt, which still holds the run.
    m_Run->promptUnderMenu = nullptr;
    ShowPauseMenu(false);
    Show(prompt, true);
    if (CharacterInputController* ctrl = ControllerOf(trackManager)) ctrl->setCommandsHeld(false);
    return;
  }
  Time::setTimeScale(1.0f);
  Show(pauseButton, true);
  ShowPauseMenu(false);
  Show(wholeUI, true);
  if (CharacterInputController* ctrl = ControllerOf(trackManager)) ctrl->setCommandsHeld(false);
  if (m_Run->wasMoving)
    if (TrackManager* tm = trackManager.get()) tm->StartMove(false);
  AudioListener::setPause(false);
}

void GameState::ShowPauseMenu(bool shown) {
  Show(pauseMenu, shown);
  // A tutorial run's lesson counter stands where the menu's title does: it makes way.
  if (m_Run->isTutorial && !m_Run->finished) Show(tutorialValidatedObstacles, !shown);
}

void GameState::QuitToLoadout() {
  m_Run->promptUnderMenu = nullptr;
  Time::setTimeScale(1.0f);
  AudioListener::setPause(false);
  if (TrackManager* tm = trackManager.get()) {
    RunSetup::End(tm);
    tm->setIsRerun(false);
  }
  if (PlayerData* pd = PlayerData::instance()) pd->Save();
  if (GameManager* m = manager.get()) m->SwitchState("Loadout");
}

void GameState::OnApplicationPause(bool pauseStatus) {
  // Only the run on top of the stack pauses; a state in the background leaves the game be.
  GameManager* m = manager.get();
  if (pauseStatus && m && m->topState() == this) Pause(true);
}

void GameState::OnApplicationFocus(bool focusStatus) {
  GameManager* m = manager.get();
  if (!focusStatus && m && m->topState() == this) Pause(true);
}

// ---- tutorial ----

void GameState::TutorialCheckObstacleClear() {
  if (m_Run->promptUnderMenu.get()) return;  // the pause menu stands in for the prompt
  TrackManager* tm = trackManager.get();
  CharacterInputController* ctrl = ControllerOf(trackManager);
  if (!tm || !ctrl || tm->segments().empty()) return;

  // The player did the prompt's move: hide it and run on. A pause with its menu shown (a
  // lost focus) is the player's to end, not the prompt's.
  const bool menuShown = pauseMenu && pauseMenu->gameObject()->activeSelf();
  if (AudioListener::pause() && !ctrl->tutorialWaitingForValidation && !menuShown) {
    m_Run->displayTutorial = false;
    DisplayTutorial(false);
  }

  TrackSegment* segment = tm->currentSegment();
  if (!segment || segment->worldLength() <= 0.0f) return;
  const float ratio = tm->currentSegmentDistance() / segment->worldLength();
  const auto& positions = segment->obstaclePositions;
  const float nextObstaclePosition =
      m_Run->currentSegmentObstacleIndex >= 0 &&
              m_Run->currentSegmentObstacleIndex < static_cast<int32_t>(positions.size())
          ? positions[static_cast<size_t>(m_Run->currentSegmentObstacleIndex)]
          : std::numeric_limits<float>::max();

  if (m_Run->countObstacles && ratio > nextObstaclePosition + 0.05f) {
    m_Run->currentSegmentObstacleIndex += 1;
    CharacterCollider* cc = ctrl->characterCollider.get();
    if (cc && !cc->tutorialHitObstacle()) {
      m_Run->tutorialClearedObstacle += 1;
      SetText(tutorialValidatedObstacles,
              Fraction(m_Run->scratch, m_Run->tutorialClearedObstacle, k_ObstacleToClear));
    }
    if (cc) cc->setTutorialHitObstacle(false);

    if (m_Run->tutorialClearedObstacle == k_ObstacleToClear) {
      m_Run->tutorialClearedObstacle = 0;
      m_Run->countObstacles = false;
      m_Run->nextValidSegment = nullptr;
      tm->ChangeZone();
      SetText(tutorialValidatedObstacles, "Passed!");
      if (tm->currentZone() == 0) {
        // Every zone of the tutorial theme is done: the closing prompt.
        ctrl->currentTutorialLevel = 3;
        DisplayTutorial(true);
      }
    }
  } else if (m_Run->displayTutorial && ratio > nextObstaclePosition - 0.1f) {
    DisplayTutorial(true);
  }
}

void GameState::DisplayTutorial(bool value) {
  if (value)
    Pause(false);
  else
    Resume();

  CharacterInputController* ctrl = ControllerOf(trackManager);
  if (!ctrl) return;
  switch (ctrl->currentTutorialLevel) {
    case 0:
      Show(sideSlideTuto, value);
      break;
    case 1:
      Show(upSlideTuto, value);
      break;
    case 2:
      Show(downSlideTuto, value);
      break;
    case 3:
      Show(finishTuto, value);
      ctrl->StopSliding();
      break;
    default:
      return;
  }
  ctrl->tutorialWaitingForValidation = value;
}

void GameState::FinishTutorial() {
  if (PlayerData* pd = PlayerData::instance()) {
    pd->tutorialDone = true;
    pd->Save();
  }
  QuitToLoadout();
}

// ---- desktop controls ----

GameObject* GameState::ShownLessonPrompt() const {
  for (const Handle<GameObject>& h : {sideSlideTuto, upSlideTuto, downSlideTuto})
    if (GameObject* g = h.get(); g && g->activeInHierarchy()) return g;
  return nullptr;
}

void GameState::NavigateOver(GameObject* panel) {
  ButtonNavigator* nav = navigator.get();
  if (!nav || panel == m_Run->navigatorPanel.get()) return;
  m_Run->navigatorPanel = Handle<GameObject>(panel);
  nav->buttons.clear();
  if (!panel) return;
  std::vector<Button*>& found = m_Run->foundButtons;
  found.clear();
  panel->GetComponentsInChildren<Button>(found, false);
  for (Button* b : found) nav->buttons.emplace_back(b);
  // A player on the keys or a gamepad sees at once what Return or A will press.
  const InputKind last = Input::lastInputKind();
  nav->SelectFirst(last != InputKind::Touch && last != InputKind::Mouse);
}

void GameState::ReadPauseKeys() {
  // The keys press whichever control is on screen: the closing prompt's and the popups'
  // buttons (Return or the gamepad's A; Escape or B gives up; the arrows or the d-pad move
  // the highlight over the second chance's and the pause menu's), the pause menu's resume
  // (Escape, P or Start; a gamepad's B or Back too), or the pause button.
  const bool confirm = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::JoystickButton0);
  const bool back = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1);
  const bool pause = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::P) ||
                     Input::GetKeyDown(KeyCode::JoystickButton7);
  const bool up = Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::JoystickDpadUp);
  const bool down = Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::JoystickDpadDown);
  const bool popupShown = gameOverPopup && gameOverPopup->activeInHierarchy();
  const bool menuShown = pauseMenu && pauseMenu->gameObject()->activeInHierarchy();
  NavigateOver(popupShown ? gameOverPopup.get() : menuShown ? pauseMenu->gameObject() : nullptr);
  ButtonNavigator* nav = navigator.get();
  if (finishTuto && finishTuto->activeInHierarchy()) {
    if (confirm || back) FinishTutorial();  // its one button, "Let's go", is the way on
    return;
  }
  if (trackFailedPopup && trackFailedPopup->activeInHierarchy()) {
    if (confirm || back) QuitToLoadout();
    return;
  }
  if (popupShown) {
    if (back) {
      GameOver();
    } else if (nav) {
      if (up) nav->Move(-1);
      if (down) nav->Move(1);
      if (confirm) nav->Submit();
    } else if (confirm && premiumForLifeButton && premiumForLifeButton->interactable()) {
      PremiumForLife();
    }
    return;
  }
  if (menuShown) {
    if (pause || back || Input::GetKeyDown(KeyCode::JoystickButton6)) {
      Resume();
    } else if (nav) {
      if (up) nav->Move(-1);
      if (down) nav->Move(1);
      if (confirm) nav->Submit();
    }
    return;
  }
  if (!pause) return;
  if (GameObject* prompt = ShownLessonPrompt(); prompt && !menuShown) {
    // A lesson prompt holds the run: the menu opens in its place, over the same pause.
    m_Run->promptUnderMenu = Handle<GameObject>(prompt);
    Show(prompt, false);
    ShowPauseMenu(true);
    if (CharacterInputController* ctrl = ControllerOf(trackManager)) ctrl->setCommandsHeld(true);
    return;
  }
  // A tutorial run shows no pause button until its first prompt, but the keys pause it all
  // the same (its pause menu is the way back to the loadout).
  if (Button* b = pauseButton.get();
      b && b->interactable() && (b->gameObject()->activeInHierarchy() || m_Run->isTutorial))
    Pause(true);
}
