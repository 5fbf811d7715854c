/*
 * Writes the position only when an edge was crossed; a limit of zero or less switches it off.
 */
#include "snake/WrapAround.h"

#include "platform/core/Transform.h"

using namespace engine;

void WrapAround::LateUpdate() {
  if (!(limit > 0.0f)) return;
  Vector3 p = transform()->position();
  const Vector3 before = p;
  // The overshoot is kept: with limit 8, 8.3 becomes -7.7.
  if (p.x > limit) p.x -= 2 * limit;
  if (p.x < -limit) p.x += 2 * limit;
  if (p.z > limit) p.z -= 2 * limit;
  if (p.z < -limit) p.z += 2 * limit;
  if (p != before) transform()->setPosition(p);
}
