/*
 * Pushes the cached body towards world +z; without a body nothing happens.
 */
#include "minis/paddel.h"

#include "platform/core/Time.h"

using namespace engine;

void paddel::FixedUpdate() {
  if (Rigidbody* body = *rb) body->AddForce(Vector3(0, 0, 1) * speed * Time::deltaTime(), ForceMode::Force);
}
