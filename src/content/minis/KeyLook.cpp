#include "content/minis/KeyLook.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {
// The axis without its letter keys (W, A, S, D fly like any other key, and straight on):
// the arrows, the stick and the d-pad.
float LookAxis(const char* name, KeyCode lowLetter, KeyCode highLetter, KeyCode lowArrow, KeyCode highArrow) {
  if (!Input::GetKey(lowLetter) && !Input::GetKey(highLetter)) return Input::GetAxis(name);
  return (Input::GetKey(highArrow) ? 1.0f : 0.0f) - (Input::GetKey(lowArrow) ? 1.0f : 0.0f);
}
}  // namespace

void KeyLook::Update() {
  MouseLookSimple* m = look.get();
  Camera* cam = Camera::main();
  if (!m || !cam) return;
  const float x = LookAxis("Horizontal", KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow);
  const float y = LookAxis("Vertical", KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow);
  if (x == 0 && y == 0) return;
  const float turn = degreesPerSecond * Time::deltaTime();
  // The pointer's look reads the yaw back from the camera and keeps the pitch itself.
  Transform* t = cam->transform();
  m->rotationX = t->localEulerAngles().y + x * turn;
  m->rotationY = math::Clamp(m->rotationY + y * turn, -MouseLookSimple::kPitchLimit, MouseLookSimple::kPitchLimit);
  t->setLocalEulerAngles(Vector3(-m->rotationY, m->rotationX, 0));
}
