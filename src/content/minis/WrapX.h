#pragma once
// Keeps its object on the stage across: leaving past one side brings it in at the other.

#include "platform/core/Behaviour.h"

class WrapX final : public engine::Behaviour {
  ENGINE_COMPONENT(WrapX)
 public:
  float minX = -7, maxX = 7;

  void LateUpdate() override;
};
