#pragma once
// Keeps balls falling onto a station: a ball (any child of this object) that drops below
// `floorY` is put back above the stage at a random x within [minX, maxX], at rest.

#include "platform/core/Behaviour.h"

class BallDropper final : public engine::Behaviour {
  ENGINE_COMPONENT(BallDropper)
 public:
  float floorY = -6;
  float topY = 5;
  float minX = -2, maxX = 2;

  void Update() override;
};
