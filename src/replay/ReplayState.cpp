#include "replay/ReplayState.h"

#include <algorithm>

#include "character/CharacterDatabase.h"
#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "character/ConsumableDatabase.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "flow/LimitedLengthRun.h"
#include "flow/SeededRun.h"
#include "flow/SingleLifeRun.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"
#include "replay/ReplayPlayer.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"
#include "track/TrackSpawner.h"

using engine::Debug;

namespace {

// The index of `name` in `list`, added when missing; the list is left as it is for "".
int32_t IndexOf(std::vector<std::string>& list, const std::string& name, int32_t current) {
  if (name.empty()) return current;
  auto it = std::find(list.begin(), list.end(), name);
  if (it == list.end()) {
    // A missing name goes to the end: in a list of two it gets index 2.
    list.push_back(name);
    return static_cast<int32_t>(list.size() - 1);
  }
  return static_cast<int32_t>(it - list.begin());
}

}  // namespace

std::shared_ptr<Modifier> ReplayState::ModifierFor(const Replay::Loadout& l) {
  switch (l.modifier) {
    case Replay::ModifierKind::LimitedLength: return std::make_shared<LimitedLengthRun>(l.modifierValue);
    case Replay::ModifierKind::Seeded:
      // The value is cut to a whole number before it is multiplied, so 2.9 counts as 2.
      return std::make_shared<SeededRun>(static_cast<int32_t>(l.modifierValue) * SeededRun::k_DaysInAWeek);
    case Replay::ModifierKind::SingleLife: return std::make_shared<SingleLifeRun>();
    case Replay::ModifierKind::Plain: break;
  }
  return std::make_shared<Modifier>();
}

void ReplayState::Enter(AState* from) {
  (void)from;
  // Only `prepared` is reset; a refusal stands, and Tick stays idle after it.
  m_State->prepared = false;
}

void ReplayState::Tick() {
  State& st = *m_State;
  if (st.refused) return;
  if (!st.prepared) {
    if (!ThemeDatabase::loaded() || !CharacterDatabase::loaded()) return;
    if (!Prepare()) {
      st.refused = true;
      return;
    }
    st.prepared = true;
    // Ready puts a player that has a replay into its launch frame, so the check below passes in
    // this same tick. Without a replay it is ignored, and this state waits.
    if (ReplayPlayer* p = player.get()) p->Ready();
  }
  if (ReplayPlayer* p = player.get(); p && !p->launchFrame()) return;
  if (GameManager* m = manager.get()) m->SwitchState("Game");
}

bool ReplayState::Prepare() {
  PlayerData* pd = PlayerData::instance();
  TrackManager* tm = trackManager.get();
  if (!pd || !PlayerData::standIn() || !tm) {
    Debug::LogError(!tm ? "The replay has no track to run on."
                        : "A run that is not the player's needs a stand-in record; nothing is set up.",
                    this);
    return false;
  }
  const Replay::Loadout& l = start.loadout;
  pd->usedCharacter = IndexOf(pd->characters, l.character, pd->usedCharacter);
  pd->usedAccessory = l.accessory;
  pd->usedTheme = IndexOf(pd->themes, l.theme, pd->usedTheme);
  pd->premium = l.premium;
  pd->tutorialDone = !l.tutorial;
  if (l.powerup != ConsumableType::NONE) pd->consumables[l.powerup] = 1;
  tm->setTrackSeed(clockSeed ? -1 : start.seed);
  tm->invincible = start.invincible;
  if (TrackSpawner* spawner = tm->spawner(); spawner && !clockSeed)
    spawner->setCarryOver({start.powerupTimer, start.premiumTimer, start.previousSegment});
  return true;
}

void ReplayState::Exit(AState* to) {
  auto* game = dynamic_cast<GameState*>(to);
  // Leaving for any other state hands nothing over.
  if (!game) return;
  const Replay::Loadout& l = start.loadout;
  game->currentModifier = ModifierFor(l);
  if (l.powerup == ConsumableType::NONE) return;
  // As the loadout hands a chosen power-up to the run: one from the stock, carried.
  PlayerData* pd = PlayerData::instance();
  Consumable* tmpl = ConsumableDatabase::GetConsumbale(l.powerup);
  CharacterInputController* runner = CharacterInputController::Of(trackManager.get());
  if (!pd || !tmpl || !runner) {
    Debug::LogWarning("The replay's power-up cannot be carried into the run.", this);
    return;
  }
  pd->Consume(l.powerup);
  engine::GameObject* copy = Instantiate(tmpl->gameObject());
  // The copy is only carried for now, so it must not be active in the scene.
  copy->SetActive(false);
  // Released before the handle is overwritten, as the runner's inventory is how the old item is
  // reached here.
  if (Consumable* old = runner->inventory.get()) engine::Addressables::ReleaseInstance(old->gameObject());
  runner->inventory = copy->GetComponent<Consumable>();
}
