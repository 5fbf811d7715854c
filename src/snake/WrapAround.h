#pragma once
// Brings an object that leaves the square of half-size `limit` (on the ground's x and z)
// back in at the opposite side, after all per-frame moves.

#include "platform/core/Behaviour.h"

class WrapAround final : public engine::Behaviour {
  ENGINE_COMPONENT(WrapAround)
 public:
  float limit = 8.0f;  // world units
  void LateUpdate() override;
};
