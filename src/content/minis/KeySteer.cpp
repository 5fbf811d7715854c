/*
 * Shifts the object along x by axis, speed and frame time, leaving y and z as they are.
 */
#include "content/minis/KeySteer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace engine;

void KeySteer::Update() {
  const float axis = Input::GetAxis("Horizontal");
  if (axis == 0) return;
  Vector3 p = transform()->position();
  // The position is clamped, not the step, so an object left outside the range is pulled in on the
  // next key press.
  p.x = math::Clamp(p.x + axis * speed * Time::deltaTime(), minX, maxX);
  transform()->setPosition(p);
}
