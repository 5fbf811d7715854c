#pragma once
// Loads `sceneName` once nobody has touched anything for `seconds` of real time: no key or
// button, no finger, no pointer, wheel or stick movement, no typed text. Any of them starts
// the count again. The title uses it for its demo run.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"

class IdleTimer final : public engine::Behaviour {
  ENGINE_COMPONENT(IdleTimer)
 public:
  float seconds = 10.0f;
  std::string sceneName;  // empty: nothing happens

  float idleFor() const { return m_State->idle; }
  void Update() override;

 private:
  struct State {
    float idle = 0;
    bool loaded = false;
  };
  engine::Fresh<State> m_State;
};
