/*
 * Steers by tilt; scaling by frame time keeps the speed independent of frame rate.
 */
#include "minis/Accelerometer.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace engine;

void Accelerometer::Update() {
  transform()->Translate(Vector3(Input::acceleration().x, 0, 0) * Time::deltaTime() * kGain, false);
}
