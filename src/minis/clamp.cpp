/*
 * Pulls an object's height back into range, writing the transform only when clamping changed the
 * value.
 */
#include "minis/clamp.h"

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

using namespace engine;

void clamp::Update() {
  Vector3 p = transform()->position();
  const float y = math::Clamp(p.y, minY, maxY);
  if (y == p.y) return;
  p.y = y;
  transform()->setPosition(p);
}
