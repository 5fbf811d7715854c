/*
 * Turns its object from the pose remembered at the press, so each frame's angle replaces the last
 * one instead of adding to it.
 */
#include "minis/rotate.h"

#include "minis/PrimaryPointer.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace engine;

void rotate::Start() { SceneWidth = static_cast<float>(Screen::width()); }

void rotate::Update() {
  if (PrimaryPointer::pressedThisFrame()) {
    PressPoint = Vector3(PrimaryPointer::position(), 0.0f);
    StartRotation = transform()->rotation();
    m_Pressed = true;
  }
  if (!PrimaryPointer::held()) {
    m_Pressed = false;
    return;
  }
  // A press that began before this ran has nothing remembered to turn from.
  if (!*m_Pressed || *SceneWidth <= 0) return;
  // On a 1000 pixel wide screen, 250 pixels to the right of the press gives 90 degrees.
  const float degrees = (PrimaryPointer::position().x - PressPoint->x) / *SceneWidth * 360.0f;
  transform()->setRotation(*StartRotation * math::AngleAxis(degrees, math::Forward()));
}
