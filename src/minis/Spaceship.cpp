/*
 * Update samples the tilt; FixedUpdate applies the latest sample if a body exists.
 */
#include "minis/Spaceship.h"

#include "platform/input/Input.h"

using namespace engine;

void Spaceship::Update() { dirX = Input::acceleration().x * moveSpeed; }

void Spaceship::FixedUpdate() {
  if (Rigidbody* body = *rb) body->setVelocity(Vector3(*dirX, 0, 0));
}
