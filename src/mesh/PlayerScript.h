#pragma once
// The tap-steered mover: runs ahead at `speed` in its own frame and, on every tap, turns
// between forward (0, 0, 1) and left (-1, 0, 0). Before the first tap it stands still; the
// first tap sets it running forward. A tap is a primary pointer press (left mouse button or
// a finger touching down), Space, Return or the gamepad's A.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Math.h"

class PlayerScript final : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerScript)
 public:
  float speed = 4;  // world units per second
  // Current direction in the object's own frame; (0, 0, 0) until the first tap.
  engine::Vector3 dir() const { return m_Dir; }

  void Start() override;
  void Update() override;
  // What a tap does: forward becomes left, anything else becomes forward.
  void Tap();

 private:
  engine::Fresh<engine::Vector3> m_Dir;
};
