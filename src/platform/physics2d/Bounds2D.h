#pragma once
// An axis-aligned box in the x/y plane of the world, in world units: what a 2D collision
// volume covers (Collider2D::bounds). An empty box has min > max.

#include <algorithm>

#include "platform/core/Math.h"

namespace engine {

struct Bounds2D {
  Vector2 min{0, 0};
  Vector2 max{0, 0};

  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
  Vector2 extents() const { return (max - min) * 0.5f; }
  bool empty() const { return min.x > max.x || min.y > max.y; }
  // Edges count as inside.
  bool Contains(const Vector2& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  void Encapsulate(const Vector2& p) {
    min = Vector2(std::min(min.x, p.x), std::min(min.y, p.y));
    max = Vector2(std::max(max.x, p.x), std::max(max.y, p.y));
  }
  // A box that holds nothing yet; the first Encapsulate makes it the point.
  static Bounds2D Empty() { return {Vector2(1e30f, 1e30f), Vector2(-1e30f, -1e30f)}; }
};

}  // namespace engine
