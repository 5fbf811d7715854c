#pragma once
// Swings the sword on its object's animation controller: a primary press (left mouse
// button, a tap, Space or the gamepad's A) fires the trigger "OverheadSwing"; otherwise a
// secondary press (right mouse button, a second finger, X on the keyboard or the gamepad)
// fires "SideSwing". The controller's states play the swings.

#include "platform/core/Behaviour.h"

class MoveSword final : public engine::Behaviour {
  ENGINE_COMPONENT(MoveSword)
 public:
  static constexpr const char* kOverheadSwing = "OverheadSwing";
  static constexpr const char* kSideSwing = "SideSwing";

  void Update() override;
};
