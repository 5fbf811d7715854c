/*
 * Asks the sources in a fixed order and returns the first that is not zero, so they are never
 * added together. Opposite d-pad buttons cancel out and let the touches decide.
 */
#include "snake/SteerInput.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

float SteerInput::Read() {
  const float axis = Input::GetAxis("Horizontal");
  if (axis != 0.0f) return axis;
  const float pad = (Input::GetKey(KeyCode::JoystickDpadRight) ? 1.0f : 0.0f) -
                    (Input::GetKey(KeyCode::JoystickDpadLeft) ? 1.0f : 0.0f);
  if (pad != 0.0f) return pad;
  const float half = static_cast<float>(Screen::width()) * 0.5f;
  float touch = 0.0f;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    if (EventSystem::IsPointerOverGameObject(t.fingerId)) continue;
    // Touches on both halves cancel to 0; two on the right sum to 2, which the clamp brings back
    // to 1.
    touch += t.position.x < half ? -1.0f : 1.0f;
  }
  return std::clamp(touch, -1.0f, 1.0f);
}
