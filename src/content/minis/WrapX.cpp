/*
 * Shifts x by whole spans until it is back in range: between -7 and 7, 8 becomes -6.
 */
#include "content/minis/WrapX.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void WrapX::LateUpdate() {
  engine::Vector3 p = transform()->position();
  const float span = maxX - minX;
  if (span <= 0 || (p.x >= minX && p.x <= maxX)) return;
  while (p.x > maxX) p.x -= span;
  while (p.x < minX) p.x += span;
  transform()->setPosition(p);
}
