#pragma once
// Fixtures for the start-up and state-stack tests: an engine with a scratch data folder,
// empty registries, and states that write what happens to them (with the manager's top at
// that moment) into a journal.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterDatabase.h"
#include "character/ConsumableDatabase.h"
#include "flow/AState.h"
#include "flow/GameManager.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"
#include "track/ThemeDatabase.h"

namespace flow_test {

struct Journal {
  std::vector<std::string> lines;
};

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
    journal->lines.push_back(stateName + "." + what + " top=" + NameOf(m ? m->topState() : nullptr));
  }
};

class TestConsumable : public Consumable {
  ENGINE_COMPONENT(TestConsumable)
 public:
  ConsumableType type = ConsumableType::COIN_MAG;
  ConsumableType GetConsumableType() const override { return type; }
  std::string GetConsumableName() const override { return "Test"; }
  int GetPrice() const override { return 1; }
  int GetPremiumCost() const override { return 0; }
};

class FlowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/alley-flow-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_Folder = pattern;
    engine::Application::SetPersistentDataPath(m_Folder);
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::ClearLines();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
    engine::Debug::SetEchoToStderr(true);
  }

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
    managerObject->SetActive(false);
    GameManager* m = managerObject->AddComponent<GameManager>();
    for (const std::string& n : names) {
      JournalState* s = AddState(statesObject, n);
      m->states.emplace_back(s);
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

  engine::Engine engine;
  Journal journal;
  engine::GameObject* managerObject = nullptr;
  std::vector<JournalState*> stateByName;
  TestConsumable* magnetTemplate = nullptr;
  std::unique_ptr<ConsumableDatabase> database;
  std::string m_Folder;
};

}  // namespace flow_test
