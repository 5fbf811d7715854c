#pragma once
// Our stand-in for the visual-scripting state machines that some mini-scenes are driven
// by: a behaviour that receives the named events the game broadcasts (ScriptEvents) and
// acts on them in OnEvent. While it is live (enabled on an active object) it is on the
// scene's list of state machines; a scene's own state machines derive from it.

#include <string_view>

#include "platform/core/Behaviour.h"

class ScriptStateMachine : public engine::Behaviour {
 public:
  ScriptStateMachine() = default;
  ScriptStateMachine(const ScriptStateMachine& o) : engine::Behaviour(o) {}

  // Called once for every event broadcast while this machine is live.
  virtual void OnEvent(std::string_view eventName) = 0;

  void OnEnable() override;
  void OnDisable() override;
};
