#pragma once
// Where a ray cast met a volume.

#include "platform/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};   // world position of the hit
  Vector3 normal{0, 0, 0};  // unit surface normal at the hit, facing the ray's origin side
  float distance = 0;       // from the ray's origin to `point`, in world units
  Collider* collider = nullptr;  // the volume hit; null when nothing was hit

  Rigidbody* rigidbody() const;  // the body the volume moves with, or null
};

}  // namespace engine
