// Sections: helpers; entering and leaving; recording the score; the tick and the keys; the
// screen controls; engine moments.

#include "flow/GameOverState.h"

#include <cmath>

#include "audio/MusicPlayer.h"
#include "character/CharacterInputController.h"
#include "flow/GameManager.h"
#include "flow/RunSetup.h"
#include "menus/HighscoreUI.h"
#include "menus/Leaderboard.h"
#include "menus/MissionEntry.h"
#include "menus/MissionUI.h"
#include "menus/ShopUI.h"
#include "minis/ButtonNavigator.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progress/PlayerData.h"
#include "progress/PlayerName.h"
#include "track/TrackManager.h"

using namespace engine;

// ---- helpers ----

namespace {

void Show(GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

bool Open(const GameObject* go) { return go && go->activeInHierarchy(); }

void SetText(Text* label, const std::string& value) {
  if (label && label->text != value) label->text = value;
}

int32_t RunScore(const Handle<TrackManager>& tm) { return tm ? tm->score() : 0; }

}  // namespace

InputField* GameOverState::nameField() const {
  Leaderboard* mini = miniLeaderboard.get();
  HighscoreUI* row = mini ? mini->playerEntry.get() : nullptr;
  return row ? row->inputName.get() : nullptr;
}

bool GameOverState::onTop() const {
  GameManager* m = manager.get();
  return m && m->topState() == this;
}

// ---- entering and leaving ----

void GameOverState::Enter(AState* from) {
  (void)from;
  m_Visit = Visit{};
  Show(canvas.get(), true);
  if (Leaderboard* full = fullLeaderboard.get()) full->Close();

  PlayerData* pd = PlayerData::instance();
  const int32_t score = RunScore(trackManager);
  if (InputField* field = nameField()) field->SetTextWithoutNotify(pd ? pd->previousName : PlayerName::k_Default);
  if (Leaderboard* mini = miniLeaderboard.get()) {
    if (HighscoreUI* row = mini->playerEntry.get()) SetText(row->score.get(), std::to_string(score));
    mini->Populate();
  }
  if (Button* b = watchButton.get()) Show(b->gameObject(), canWatch && canWatch());

  if (MissionUI* missions = missionPopup.get()) {
    if (pd && pd->AnyMissionComplete())
      missions->Rebuild();
    else
      missions->Close();
  }

  CreditCoins();

  if (MusicPlayer* music = MusicPlayer::instance()) music->SetMainTheme(gameOverTheme);

  SetText(scoreDisplay.get(), std::to_string(score));
  if (TrackManager* tm = trackManager.get()) {
    const CharacterInputController* runner = CharacterInputController::Of(tm);
    const int32_t metres = static_cast<int32_t>(std::floor(tm->worldDistance()));
    const int32_t fishbones = runner ? runner->coins() : 0;
    SetText(runDisplay.get(), std::to_string(metres) + " m  \xC2\xB7  " + std::to_string(fishbones) +
                                  (fishbones == 1 ? " fishbone" : " fishbones"));
  }
  ShowMissions();
  if (ButtonNavigator* nav = navigator.get()) nav->SteerScreen(screenButtons);

  // A player on the keyboard can type the name at once (a finger or the mouse taps the
  // field; a phone's keyboard is not pushed up uninvited). The field is focused from the
  // next frame on: the key that ended the run (Escape on the second chance) is still down
  // in this one and would end the edit at once.
  m_Visit->focusName = Input::lastInputKind() == InputKind::Keyboard;
}

void GameOverState::CreditCoins() {
  // The fishbones and premium of the run were added to the record as they were picked up.
  if (PlayerData* pd = PlayerData::instance()) pd->Save();
}

void GameOverState::Exit(AState* to) {
  (void)to;
  Show(canvas.get(), false);
  if (Leaderboard* full = fullLeaderboard.get()) full->Close();
  if (MissionUI* missions = missionPopup.get()) missions->Close();
  FinishRun();
}

void GameOverState::FinishRun() {
  if (m_Visit->finished) return;
  m_Visit->finished = true;
  RecordScore();
  RunSetup::End(trackManager.get());
}

// ---- recording the score ----

void GameOverState::RecordScore() {
  PlayerData* pd = PlayerData::instance();
  if (!pd) return;
  InputField* field = nameField();
  std::string name = PlayerName::Clean(field ? field->text() : std::string());
  if (name.empty()) {
    // An empty name files the score under the default; the remembered name stays.
    name = PlayerName::k_Default;
  } else {
    pd->previousName = name;
  }
  // The field shows the name exactly as it is filed.
  if (field && field->text() != name) field->SetTextWithoutNotify(name);

  Visit& v = *m_Visit;
  const int32_t score = RunScore(trackManager);
  if (!v.recorded) {
    const int place = pd->GetScorePlace(score);
    pd->InsertScore(score, name);
    v.recorded = true;
    v.place = place < static_cast<int>(pd->highscores.size()) ? place : -1;
    v.name = name;
  } else if (name != v.name && v.place >= 0 && v.place < static_cast<int32_t>(pd->highscores.size())) {
    // Filed already (the game went to the background here): the entry takes the new name.
    HighscoreEntry& e = pd->highscores[static_cast<size_t>(v.place)];
    if (e.score == score && e.name == v.name) e.name = name;
    v.name = name;
  }
  pd->Save();
}

// ---- the tick and the keys ----

bool GameOverState::CanType() const {
  const InputField* field = nameField();
  return field && field->gameObject()->activeInHierarchy() && field->IsInteractable() && !openPanel() &&
         !ShopUI::isOpenOrLoading();
}

void GameOverState::Tick() {
  if (m_Visit->focusName) {
    m_Visit->focusName = false;
    if (CanType()) nameField()->ActivateInputField();
  }
  // An edit ended with a key (Return, Escape): the highlight shows where the next key
  // press lands, so Return never starts a run unseen.
  const InputField* field = nameField();
  const bool editing = field && field->isFocused();
  if (m_Visit->editing && !editing && Input::lastInputKind() != InputKind::Touch &&
      Input::lastInputKind() != InputKind::Mouse)
    if (ButtonNavigator* n = navigator.get(); n && !n->highlightShown()) n->Select(n->selectedIndex(), true);
  m_Visit->editing = editing;
  ReadKeys();
  // A mission claimed (or added) in the panel shows in the lines at once.
  if (MissionsChanged()) ShowMissions();
}

GameOverState::ShownMission GameOverState::Shown(size_t line) {
  const PlayerData* pd = PlayerData::instance();
  if (!pd || line >= pd->missions.size()) return {};
  const MissionBase& m = *pd->missions[line];
  return {true, m.GetMissionType(), m.max, m.progress};
}

bool GameOverState::MissionsChanged() const {
  const std::vector<ShownMission>& shown = *m_Shown;
  if (shown.size() != missionLines.size()) return true;
  for (size_t i = 0; i < shown.size(); ++i)
    if (!(shown[i] == Shown(i))) return true;
  return false;
}

void GameOverState::ShowMissions() {
  PlayerData* pd = PlayerData::instance();
  const size_t open = pd ? pd->missions.size() : 0;
  // What the lines show, to see when the list changes: a line's text follows from it.
  m_Shown->resize(missionLines.size());
  for (size_t i = 0; i < missionLines.size(); ++i) (*m_Shown)[i] = Shown(i);
  for (size_t i = 0; i < missionLines.size(); ++i) {
    Text* line = missionLines[i].get();
    if (!line) continue;
    Show(line->gameObject(), i < open);
    if (i >= open) continue;
    const MissionBase& m = *pd->missions[i];
    SetText(line, m.GetMissionDesc() + "   " +
                      (m.isComplete() ? std::string("Done!") : MissionEntry::ProgressText(m.progress, m.max)));
  }
}

GameObject* GameOverState::openPanel() const {
  if (MissionUI* m = missionPopup.get(); m && Open(m->gameObject())) return m->gameObject();
  if (Leaderboard* l = fullLeaderboard.get(); l && Open(l->gameObject())) return l->gameObject();
  return nullptr;
}

void GameOverState::ReadKeys() {
  if (ShopUI::isOpenOrLoading()) return;  // the shop over the result screen reads its own keys
  GameObject* panel = openPanel();
  if (ButtonNavigator* nav = navigator.get())
    nav->FollowPanel(panel, screenButtons, missionPopup && panel == missionPopup->gameObject());

  // While the name is being typed the keys are the field's (Return and Escape end the edit).
  if (Engine* e = Engine::currentOrNull())
    if (UiSystem* ui = e->FindSystem<UiSystem>(); ui && ui->textInputActive()) return;

  // Letters typed while the field is not being edited (a player who gave up with the mouse
  // types the name at once) go into it: it takes focus, its text selected, and this frame's
  // typing (taken by the interface after this tick) replaces it. A lone space is the
  // buttons' key, as Return is.
  if (CanType() && Input::inputString().find_first_not_of(' ') != std::string::npos) {
    nameField()->ActivateInputField();
    return;
  }

  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1)) {
    // Back closes the open panel, else goes back to the loadout.
    if (missionPopup && panel == missionPopup->gameObject())
      missionPopup->Close();
    else if (fullLeaderboard && panel == fullLeaderboard->gameObject())
      fullLeaderboard->Close();
    else if (!panel)
      GoToLoadout();
    return;
  }
  if (ButtonNavigator* nav = navigator.get()) {
    // With no highlight to show what it presses (the mouse was last), the first Return,
    // Space or A shows it on the first button; the next one presses.
    const bool press = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
                       Input::GetKeyDown(KeyCode::JoystickButton0);
    if (press && !nav->highlightShown()) {
      nav->Select(nav->selectedIndex(), true);
      return;
    }
    nav->ReadArrowKeys();
  }
}

// ---- the screen controls ----

void GameOverState::RunAgain() {
  if (TrackManager* tm = trackManager.get()) tm->setIsRerun(false);
  if (GameManager* m = manager.get()) m->SwitchState("Game");
}

void GameOverState::GoToLoadout() {
  if (TrackManager* tm = trackManager.get()) tm->setIsRerun(false);
  if (GameManager* m = manager.get()) m->SwitchState("Loadout");
}

void GameOverState::OpenLeaderboard() {
  Leaderboard* full = fullLeaderboard.get();
  if (!full) return;
  full->forcePlayerDisplay = false;
  full->displayPlayer = true;
  if (HighscoreUI* row = full->playerEntry.get()) {
    const InputField* field = nameField();
    std::string name = PlayerName::Clean(field ? field->text() : std::string());
    SetText(row->playerName.get(), name.empty() ? std::string(PlayerName::k_Default) : name);
    SetText(row->score.get(), std::to_string(RunScore(trackManager)));
  }
  full->Open();
}

void GameOverState::WatchBest() {
  if (!watch) return;
  if (TrackManager* tm = trackManager.get()) tm->setIsRerun(false);
  FinishRun();
  watch();
}

void GameOverState::GoToStore() { ShopUI::LoadOver(); }

// ---- engine moments ----

void GameOverState::OnApplicationQuit() {
  if (onTop() && !m_Visit->recorded) RecordScore();
}

void GameOverState::OnApplicationPause(bool pauseStatus) {
  if (pauseStatus && onTop() && !m_Visit->recorded) RecordScore();
}
