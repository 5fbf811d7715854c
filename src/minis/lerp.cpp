/*
 * Derives a rotation directly from scene time, keeping no progress of its own.
 */
#include "minis/lerp.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"

using namespace engine;

void lerp::Update() {
  const Transform* a = from.get();
  const Transform* b = to.get();
  if (!a || !b) return;
  // At speed 0.1, 4 seconds give k = 0.4.
  const float k = math::Clamp01(Time::timeSinceLevelLoad() * speed);
  transform()->setRotation(k >= 1.0f ? b->rotation() : math::Slerp(a->rotation(), b->rotation(), k));
}
