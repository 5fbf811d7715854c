#include "minis/MouseLookSimple.h"

#include "minis/PrimaryPointer.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace engine;

void MouseLookSimple::Update() {
  if (lockPointer && !Input::pointerLocked() && Input::GetMouseButtonDown(0) && !PrimaryPointer::overUi())
    Input::SetPointerLocked(true);
  if (Camera* cam = Camera::main()) {
    Transform* t = cam->transform();
    rotationX = t->localEulerAngles().y + PrimaryPointer::axisX() * mouseSensitivity;
    rotationY = math::Clamp(rotationY + PrimaryPointer::axisY() * mouseSensitivity, -kPitchLimit, kPitchLimit);
    t->setLocalEulerAngles(Vector3(-rotationY, rotationX, 0));
  }
  if (Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::anyKey() || PrimaryPointer::fingerDown())
    transform()->Translate(Vector3(0, 0, kFlySpeed * Time::deltaTime()), false);
}

void MouseLookSimple::OnDisable() {
  if (lockPointer && Input::pointerLocked()) Input::SetPointerLocked(false);
}
