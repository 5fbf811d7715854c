#pragma once
// Look and fly: every frame the main camera turns by the pointer's movement ("Mouse X" /
// "Mouse Y" × `mouseSensitivity`: yaw free, pitch kept within ±50 degrees), and while the
// primary or secondary mouse button or any key is held its own object flies along its own
// forward axis at 100 world units per second. A finger on a touch screen looks and flies
// as the mouse does.

#include "platform/core/Behaviour.h"

class MouseLookSimple final : public engine::Behaviour {
  ENGINE_COMPONENT(MouseLookSimple)
 public:
  static constexpr float kPitchLimit = 50.0f;  // degrees either way
  static constexpr float kFlySpeed = 100.0f;   // world units per second

  float rotationX = 0;  // yaw, degrees
  float rotationY = 0;  // pitch up, degrees
  float mouseSensitivity = 2;

  void Update() override;
};
