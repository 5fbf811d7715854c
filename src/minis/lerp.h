#pragma once
// Turns its object from `from`'s rotation to `to`'s over 1 / `speed` seconds, counted from
// the moment the scene started (10 s at the default speed), then holds `to`'s rotation.

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class lerp final : public engine::Behaviour {
  ENGINE_COMPONENT(lerp)
 public:
  engine::Handle<engine::Transform> from;
  engine::Handle<engine::Transform> to;
  float speed = 0.1f;

  void Update() override;
};
