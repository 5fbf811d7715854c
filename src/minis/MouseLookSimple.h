#pragma once
// Look and fly: every frame the main camera turns by the pointer's movement ("Mouse X" /
// "Mouse Y" × `mouseSensitivity`: yaw free, pitch kept within ±50 degrees), and while the
// primary or secondary mouse button or any key is held its own object flies along its own
// forward axis at 100 world units per second. A finger on a touch screen looks and flies
// as the mouse does.
//
// With `lockPointer` a press of the mouse's left button in the view (not on the screen's
// buttons) locks the pointer (Input::SetPointerLocked): the cursor hides and every move of
// the mouse turns the view, which is then never lost at the window's edge. Escape lets it go
// (BackOnEscape), and so does leaving (this behaviour disabled).

#include "platform/core/Behaviour.h"

class MouseLookSimple final : public engine::Behaviour {
  ENGINE_COMPONENT(MouseLookSimple)
 public:
  static constexpr float kPitchLimit = 50.0f;  // degrees either way
  static constexpr float kFlySpeed = 100.0f;   // world units per second

  float rotationX = 0;  // yaw, degrees
  float rotationY = 0;  // pitch up, degrees
  float mouseSensitivity = 2;
  bool lockPointer = false;

  void Update() override;
  void OnDisable() override;
};
