#pragma once
// Sideways steering by keys, the d-pad and the stick: the "Horizontal" axis moves its object
// along x at `speed` world units per second, kept within [minX, maxX]. The scenes pair it
// with dragobject, which does the same for a finger or a mouse drag.

#include "platform/core/Behaviour.h"

class KeySteer final : public engine::Behaviour {
  ENGINE_COMPONENT(KeySteer)
 public:
  float speed = 5;
  float minX = -1, maxX = 1;

  void Update() override;
};
