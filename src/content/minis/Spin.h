#pragma once
// Turns its object about its own z axis at `degreesPerSecond`.

#include "platform/core/Behaviour.h"

class Spin final : public engine::Behaviour {
  ENGINE_COMPONENT(Spin)
 public:
  float degreesPerSecond = 45;

  void Update() override;
};
