#pragma once
// Keeps its object's height within [minY, maxY] every frame (x and z untouched). With
// minY above maxY the object sits at minY.

#include "platform/core/Behaviour.h"

class clamp final : public engine::Behaviour {
  ENGINE_COMPONENT(clamp)
 public:
  float minY = 0;
  float maxY = 1;

  void Update() override;
};
