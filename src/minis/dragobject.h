#pragma once
// Slide with a finger: in a frame in which the first touch moved, its object's x moves by
// that touch's movement in pixels × `speedModifier`, kept within [minX, maxX]. Touches that
// only began, stayed still or ended move nothing. (A mouse drag counts as a touch.)

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/input/Input.h"

class dragobject final : public engine::Behaviour {
  ENGINE_COMPONENT(dragobject)
 public:
  float speedModifier = 0.01f;  // world units per pixel
  float minX = -1;
  float maxX = 1;
  engine::Fresh<engine::Touch> touch;  // the last touch read

  void Update() override;
};
