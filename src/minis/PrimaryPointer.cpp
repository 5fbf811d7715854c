/*
 * Merges mouse and touch into one pointer by looking up the first real finger afresh on each call
 * and falling back to the mouse when there is none. Nothing is stored between calls, so the
 * answers within a frame follow the current input state.
 */
#include "minis/PrimaryPointer.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

namespace {
// The window backend reports the mouse's left button as a touch with this finger id too.
constexpr int kMouseFingerId = -1;

// The first touch that is a real finger, or null.
const Touch* Finger() {
  // The mouse's own touch is skipped, or it would pass for a finger and hide the mouse's position
  // and axes.
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.fingerId != kMouseFingerId) return &t;
  }
  return nullptr;
}

// A lifting finger is still in the touch list, so Finger() finds it although it no longer holds.
bool Down(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }
}  // namespace

Vector2 PrimaryPointer::position() {
  if (const Touch* t = Finger()) return t->position;
  return Input::mousePosition();
}

bool PrimaryPointer::held() {
  if (Input::GetMouseButton(0)) return true;
  const Touch* t = Finger();
  return t && Down(*t);
}

bool PrimaryPointer::pressedThisFrame() {
  const Touch* t = Finger();
  // The interface is tested only after a press is found, which spares the raycast on other frames.
  const bool pressed = Input::GetMouseButtonDown(0) || (t && t->phase == TouchPhase::Began);
  return pressed && !overUi();
}

bool PrimaryPointer::overUi() { return EventSystem::RaycastTop(position()) != nullptr; }

bool PrimaryPointer::fingerDown() {
  const Touch* t = Finger();
  return t && Down(*t);
}

float PrimaryPointer::axisX() {
  // The same scale as the mouse axes: a 20 pixel drag reads as 2.
  if (const Touch* t = Finger()) return t->deltaPosition.x * 0.1f;
  return Input::GetAxis("Mouse X");
}

float PrimaryPointer::axisY() {
  if (const Touch* t = Finger()) return t->deltaPosition.y * 0.1f;
  return Input::GetAxis("Mouse Y");
}

bool PrimaryPointer::WorldPoint(Vector3& out) { return WorldPointAt(position(), out); }

bool PrimaryPointer::WorldPointAt(Vector2 screen, Vector3& out) {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  out = cam->ScreenToWorldPoint(Vector3(screen, 0.0f));
  return true;
}

bool PrimaryPointer::fromFinger() { return Finger() != nullptr; }
