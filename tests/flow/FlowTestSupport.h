#pragma once
// Fixtures for the start-up and state-stack tests: an engine with a scratch data folder,
// empty registries, and states that write what happens to them (with the manager's top at
// that moment) into a journal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "character/CharacterDatabase.h"
#include "character/ConsumableDatabase.h"
#include "flow/AState.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"
#include "support/EngineTest.h"
#include "support/TestPowerup.h"
#include "track/ThemeDatabase.h"

namespace flow_test {

struct Journal {
  std::vector<std::string> lines;
};

// A missing state reads as "null", so the first Enter, which has no predecessor, is logged as
// Enter(null).
inline std::string NameOf(const AState* s) { return s ? s->GetName() : "null"; }

class JournalState : public AState {
  ENGINE_COMPONENT(JournalState)
 public:
  std::string stateName = "State";
  Journal* journal = nullptr;
  int ticks = 0;
  // When set, the next Tick switches to this state (a transition from inside a tick).
  std::string switchOnTick;

  void Enter(AState* from) override { Log("Enter(" + NameOf(from) + ")"); }
  void Exit(AState* to) override { Log("Exit(" + NameOf(to) + ")"); }
  void Tick() override {
    ++ticks;
    if (!switchOnTick.empty()) {
      // The name is taken out before the call, so the switch happens once and a later return to
      // this state ticks normally. The clear is needed because a moved-from string has no
      // guaranteed content.
      std::string to = std::move(switchOnTick);
      switchOnTick.clear();
      manager->SwitchState(to);
    }
  }
  std::string GetName() const override { return stateName; }

 private:
  void Log(const std::string& what) {
    if (!journal) return;
    GameManager* m = manager.get();
    // Game entered from Loadout gives "Game.Enter(Loadout) top=Loadout"; a state with no manager
    // logs top=null.
    journal->lines.push_back(stateName + "." + what + " top=" + NameOf(m ? m->topState() : nullptr));
  }
};

using TestConsumable = testing_support::TestPowerup;

class FlowFixture : public testing_support::EngineTest {
 protected:
  JournalState* AddState(engine::GameObject* on, const std::string& name) {
    auto* s = on->AddComponent<JournalState>();
    s->stateName = name;
    s->journal = &journal;
    return s;
  }

  // A manager on an inactive object with the given states and a power-up list holding one
  // magnet template; activate() runs the enable sequence.
  GameManager* MakeManager(const std::vector<std::string>& names) {
    engine::GameObject* statesObject = engine::GameObject::Create("States");
    managerObject = engine::GameObject::Create("GameManager");
    // Deactivated before the component is added, so that adding it does not start the enable
    // sequence while the lists are still empty.
    managerObject->SetActive(false);
    GameManager* m = managerObject->AddComponent<GameManager>();
    for (const std::string& n : names) {
      JournalState* s = AddState(statesObject, n);
      m->states.emplace_back(s);
      // Same order as names, so stateByName[0] is the first state, the one the enable sequence
      // enters.
      stateByName.push_back(s);
    }
    engine::GameObject* magnet = engine::GameObject::CreateTemplate("Magnet");
    magnetTemplate = magnet->AddComponent<TestConsumable>();
    database = std::make_unique<ConsumableDatabase>("Consumables");
    database->consumbales.emplace_back(magnetTemplate);
    m->m_ConsumableDatabase = database.get();
    return m;
  }
  void Activate() { managerObject->SetActive(true); }

  Journal journal;
  engine::GameObject* managerObject = nullptr;
  std::vector<JournalState*> stateByName;
  TestConsumable* magnetTemplate = nullptr;
  std::unique_ptr<ConsumableDatabase> database;
};

}  // namespace flow_test
