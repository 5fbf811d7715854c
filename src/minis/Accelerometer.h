#pragma once
// Tilt to move: every frame its object moves along its own x axis by the device's sideways
// acceleration × frame time × 12.

#include "platform/core/Behaviour.h"

class Accelerometer final : public engine::Behaviour {
  ENGINE_COMPONENT(Accelerometer)
 public:
  static constexpr float kGain = 12.0f;

  void Update() override;
};
