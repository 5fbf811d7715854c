#pragma once
// The answer of a 2D ray cast or point query. Tests true when a volume was hit. The volume
// is held by handle, so a hit kept across frames reads null once the volume is destroyed.

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics2d/Collider2D.h"

namespace engine {

class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Handle<Collider2D> collider;  // null when nothing was hit
  Vector2 point{0, 0};          // world units; the query point for a point query
  Vector2 normal{0, 0};         // surface normal; minus the direction when the ray starts inside
  float distance = 0;           // from the origin, world units
  float fraction = 0;           // of the cast length

  explicit operator bool() const { return collider.get() != nullptr; }
  // Both null when nothing was hit (or the volume is gone).
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine
