/*
 * Runs the screens as a stack of states looked up by name. Enabling builds the name table and
 * enters the first listed state; after that each frame ticks the top one, and push, switch and pop
 * change it by calling Exit on the old state and then Enter on the new.
 */
#include "flow/GameManager.h"

#include "flow/RegistryLoader.h"
#include "menus/SaveFailureNotice.h"
#include "platform/app/Debug.h"

using engine::Debug;

engine::Handle<GameManager> GameManager::s_Instance;

AState* GameManager::topState() const {
  return m_StateStack->empty() ? nullptr : m_StateStack->back().get();
}

AState* GameManager::FindState(const std::string& stateName) const {
  auto it = m_StateDict->find(stateName);
  return it == m_StateDict->end() ? nullptr : it->second.get();
}

void GameManager::OnEnable() {
  RegistryLoader::CreatePlayerData();
  SaveFailureNotice::Ensure();  // shows over every screen when a save fails
  s_Instance = this;

  if (ConsumableDatabase* db = m_ConsumableDatabase.get())
    db->Load();
  else
    Debug::LogWarning("The game manager has no power-up registry; no power-up can be used.",
                      this);

  m_StateDict->clear();
  if (states.empty()) return;

  for (size_t i = 0; i < states.size(); ++i) {
    AState* s = states[i].get();
    if (!s) {
      Debug::LogError("State " + std::to_string(i) + " of the game manager is missing.", this);
      continue;
    }
    s->manager = this;
    const std::string name = s->GetName();
    // Two states answering one name: the first keeps it, so the flow stays predictable.
    if (!m_StateDict->emplace(name, states[i]).second)
      Debug::LogError("Two states are named " + name + "; the second one is ignored.", this);
  }

  m_StateStack->clear();
  if (!states[0]) {
    Debug::LogError("The first state of the game manager is missing; no state is entered.",
                    this);
    return;
  }
  // Index 0 is inserted first, so its name cannot have been taken by a duplicate and the lookup
  // finds this very state.
  PushState(states[0]->GetName());
}

void GameManager::Update() {
  // The top is read once, so a state that becomes the top during this Tick gets its own first Tick
  // in a later Update.
  if (AState* top = topState()) top->Tick();
}

void GameManager::PushState(const std::string& name) {
  AState* state = FindState(name);
  if (!state) {
    Debug::LogError("Can't find the state named " + name);
    return;
  }
  if (AState* top = topState()) {
    top->Exit(state);
    state->Enter(top);
  } else {
    state->Enter(nullptr);
  }
  // The stack grows only after both callbacks, so topState() still gives the old state while they
  // run. The covered state has had its Exit but stays below for PopState.
  m_StateStack->emplace_back(state);
}

void GameManager::SwitchState(const std::string& newState) {
  AState* state = FindState(newState);
  if (!state) {
    Debug::LogError("Can't find the state named " + newState);
    return;
  }
  AState* top = topState();
  if (!top) {
    // Nothing to leave (no state was ever entered): the switch becomes the first entry.
    state->Enter(nullptr);
    m_StateStack->emplace_back(state);
    return;
  }
  top->Exit(state);
  state->Enter(top);
  // Only the top entry is replaced and the depth stays: Loadout, Game switched to GameOver becomes
  // Loadout, GameOver.
  m_StateStack->pop_back();
  m_StateStack->emplace_back(state);
}

void GameManager::PopState() {
  if (m_StateStack->size() < 2) {
    Debug::LogError("Can't pop states, only one in stack.");
    return;
  }
  AState* top = m_StateStack->back().get();
  AState* below = (*m_StateStack)[m_StateStack->size() - 2].get();
  if (top) top->Exit(below);
  // The uncovered state gets a full Enter again, with the popped state as `from`.
  if (below) below->Enter(top);
  m_StateStack->pop_back();
}
