#pragma once
// Spins the sky: every frame the sky material's "_Rotation" becomes the seconds since the
// scene started × `srota` (degrees).

#include "platform/core/Behaviour.h"

class skyboxscript final : public engine::Behaviour {
  ENGINE_COMPONENT(skyboxscript)
 public:
  float srota = 1.5f;  // degrees per second

  void Update() override;
};
