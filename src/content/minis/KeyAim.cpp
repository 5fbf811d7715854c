/*
 * Turns the held axis into a change of the bow's angle, then handles shooting, so a shot in the
 * same frame comes after the new aim.
 */
#include "content/minis/KeyAim.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace engine;

bool KeyAim::ShootPressed() {
  return Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) ||
         Input::GetKeyDown(KeyCode::JoystickButton0);
}

void KeyAim::Update() {
  bow* b = target.get();
  if (!b) return;
  float axis = Input::GetAxis("Vertical");
  // The d-pad overrides the axis, and down wins if both directions are held.
  if (Input::GetKey(KeyCode::JoystickDpadUp)) axis = 1;
  if (Input::GetKey(KeyCode::JoystickDpadDown)) axis = -1;
  if (axis != 0) {
    // The angle the bow points at now (its up axis while it has no aim of its own).
    Vector2 d = *b->direction;
    // atan2 of (0, 0) would give 0 degrees and make the aim jump to the horizontal.
    if (d.x == 0 && d.y == 0) {
      const Vector3 up = b->transform()->up();
      d = Vector2(up.x, up.y);
    }
    // At full deflection a frame of 0.02 s turns the aim by 60 * 0.02 = 1.2 degrees.
    float angle = std::atan2(d.y, d.x) * math::kRad2Deg + axis * turnSpeed * Time::deltaTime();
    angle = std::clamp(angle, lowest, highest);
    const float r = angle * math::kDeg2Rad;
    b->Aim(Vector2(std::cos(r), std::sin(r)));
  }
  if (ShootPressed()) b->Shoot();
}
