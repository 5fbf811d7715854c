#pragma once
// Switches its own object's box, capsule and sphere collision volumes and its mesh renderer
// on (enable) or off (disable) together, each one only where the object has it. Bound to
// scene events (buttons).

#include "platform/core/Behaviour.h"

class enablecom final : public engine::Behaviour {
  ENGINE_COMPONENT(enablecom)
 public:
  void enable() { Switch(true); }
  void disable() { Switch(false); }

 private:
  void Switch(bool on);
};
