#pragma once
// Looking without a pointer: the arrow keys, the stick or the d-pad turn the camera of
// `look` at `degreesPerSecond`, left and right freely, up and down within its pitch limit.
// Holding the arrows also flies, as any held key does there; W A S D only fly.

#include "minis/MouseLookSimple.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

class KeyLook final : public engine::Behaviour {
  ENGINE_COMPONENT(KeyLook)
 public:
  engine::Handle<MouseLookSimple> look;
  float degreesPerSecond = 70;

  void Update() override;
};
