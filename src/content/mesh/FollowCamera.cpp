/*
 * Jumps to its place at the start, then closes a share of the remaining gap each frame.
 */
#include "content/mesh/FollowCamera.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

void FollowCamera::Start() {
  if (Transform* t = target.get()) {
    transform()->setPosition(t->position() + offset);
    transform()->LookAt(t->position() + lookAhead);
  }
}

void FollowCamera::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  // Keeps the easing independent of the frame rate: at ease 4, one step of 0.1 s closes 33% of the
  // gap, and so do two of 0.05 s.
  const float k = 1.0f - std::exp(-ease * Time::deltaTime());
  const Vector3 goal = t->position() + offset;
  transform()->setPosition(transform()->position() + (goal - transform()->position()) * k);
  // Aims from the eased position, so the viewing angle stays fixed while the camera lags.
  transform()->LookAt(transform()->position() - offset + lookAhead);
}
