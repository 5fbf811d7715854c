#pragma once
// 2D physics queries and settings of the current engine's 2D world (the x/y plane).
// Queries see transforms moved this frame. A layer mask has bit n set for layer n.

#include <limits>

#include "platform/core/Math.h"
#include "platform/physics2d/RaycastHit2D.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr int kAllLayers = ~0;

  // Acceleration of every dynamic body (times its gravity scale), world units per second
  // squared. Default (0, -9.81).
  static Vector2 gravity();
  static void setGravity(const Vector2& g);

  // Closest volume along the ray from `origin`; a ray that starts inside a volume hits it at
  // once (distance 0, normal opposite to the direction). A zero direction or a distance of
  // 0 makes it a point query: the volume under `origin`. Nothing hit: the result tests false.
  static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              int layerMask = kAllLayers);
  // The volume under the point, or null.
  static Collider2D* OverlapPoint(const Vector2& point, int layerMask = kAllLayers);
};

}  // namespace engine
