#pragma once
// Tilting without a tilt sensor: while the "Horizontal" axis (arrow keys, A/D, the d-pad or
// the stick) is off centre the device's sideways acceleration reads `strength` × the axis,
// and back to 0 when it is let go. A real sensor's readings pass untouched otherwise.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"

class KeyTilt final : public engine::Behaviour {
  ENGINE_COMPONENT(KeyTilt)
 public:
  float strength = 0.6f;  // of the acceleration of gravity

  void Update() override;
  void OnDisable() override;

 private:
  engine::Fresh<bool> m_Feeding;
};
