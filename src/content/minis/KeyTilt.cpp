/*
 * Replaces only the sideways part of the acceleration while the axis is held, and zeroes it once
 * on release or disable.
 */
#include "content/minis/KeyTilt.h"

#include "platform/input/Input.h"

using namespace engine;

void KeyTilt::Update() {
  const float axis = Input::GetAxis("Horizontal");
  if (axis != 0) {
    const Vector3 a = Input::acceleration();
    Input::FeedAcceleration({axis * strength, a.y, a.z});
    m_Feeding = true;
  } else if (*m_Feeding) {
    // Feeds a single 0 and drops the flag, so later idle frames leave the readings alone.
    OnDisable();
  }
}

void KeyTilt::OnDisable() {
  if (!*m_Feeding) return;
  const Vector3 a = Input::acceleration();
  Input::FeedAcceleration({0, a.y, a.z});
  m_Feeding = false;
}
