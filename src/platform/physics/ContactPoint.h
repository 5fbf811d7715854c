#pragma once
// One point where two volumes touch, as seen by the receiver of a collision moment.

#include "platform/core/Math.h"

namespace engine {

class Collider;

struct ContactPoint {
  Vector3 point{0, 0, 0};   // world position on the other volume's surface
  Vector3 normal{0, 1, 0};  // unit, pointing from the other volume toward this one
  float separation = 0;     // distance between the surfaces; negative while they overlap
  Collider* thisCollider = nullptr;   // the receiver's volume; valid during the moment only
  Collider* otherCollider = nullptr;  // the other volume; valid during the moment only
};

}  // namespace engine
