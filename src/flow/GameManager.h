#pragma once
// The runner's start-up point and its stack of screen states.
//
// When the engine enables it: the player's progress is (re)loaded and the character and
// theme registries start loading when they have not yet (RegistryLoader), the manager
// becomes `instance`, the power-up registry is loaded, every state of `states` is registered under
// its GetName(), and the first one is entered. Every frame the top state is ticked.
//
// Every transition runs in the same order: Exit on the state being left (with the state
// being entered), then Enter on the state being entered (with the state being left), and
// only then the change to the stack. While Exit and Enter run, topState() still reports the
// state being left.

#include <string>
#include <unordered_map>
#include <vector>

#include "character/ConsumableDatabase.h"
#include "flow/AState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"

class GameManager final : public engine::Behaviour {
  ENGINE_COMPONENT(GameManager)
 public:
  // The manager enabled last; null before the first enable (or once it is destroyed).
  static GameManager* instance() { return s_Instance.get(); }

  // Scene data: the states to register; the first one is entered at start-up.
  std::vector<engine::Handle<AState>> states;
  // Scene data: the power-up registry asset (may be null: then only a warning).
  engine::Handle<ConsumableDatabase> m_ConsumableDatabase;

  // The top of the stack, or null when it is empty.
  AState* topState() const;
  // Covers the current top with the named state (the enable sequence uses it).
  void PushState(const std::string& name);
  // Replaces the current top with the named state; the stack keeps its depth.
  void SwitchState(const std::string& newState);
  // Uncovers the state below the top.
  void PopState();
  AState* FindState(const std::string& stateName) const;

  void OnEnable() override;
  void Update() override;
  void OnApplicationQuit() override {}

 private:
  static engine::Handle<GameManager> s_Instance;
  // Run-time state: a copy starts with no state entered and none registered.
  engine::Fresh<std::vector<engine::Handle<AState>>> m_StateStack;  // the last one is the top
  engine::Fresh<std::unordered_map<std::string, engine::Handle<AState>>> m_StateDict;
};
