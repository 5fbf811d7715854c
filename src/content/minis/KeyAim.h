#pragma once
// Aiming the bow without a pointer: the up and down arrows, W and S, the stick or the d-pad
// raise and lower the aim at `turnSpeed` degrees a second, kept between `lowest` and
// `highest` degrees above the horizontal (toward +x); Space, Return or a gamepad's A shoot.
// Moving the mouse or touching the screen takes the aim back to the pointer.

#include "minis/bow.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

class KeyAim final : public engine::Behaviour {
  ENGINE_COMPONENT(KeyAim)
 public:
  engine::Handle<bow> target;
  float turnSpeed = 60;  // degrees a second at full deflection
  float lowest = -40, highest = 85;

  void Update() override;
  // True in a frame in which a shooting key or button went down.
  static bool ShootPressed();
};
