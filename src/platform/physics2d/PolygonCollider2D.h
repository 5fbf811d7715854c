#pragma once
// A polygon volume given by its corners in order (either winding), in local space before
// scale, shifted by `offset`. Convex polygons of up to 8 corners become one physics shape;
// larger or concave ones are cut into triangles. A polygon with fewer than 3 corners or
// no area takes part in nothing (a warning says so when it is built).

#include <vector>

#include "platform/physics2d/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
  ENGINE_COMPONENT(PolygonCollider2D)
 public:
  PolygonCollider2D();

  const std::vector<Vector2>& points() const { return m_Points; }
  void setPoints(std::vector<Vector2> points);

  void BuildPieces(std::vector<Piece>& out) const override;

 protected:
  Bounds2D WorldBounds(const Matrix4x4& localToWorld) const override;
  bool WorldContains(const Matrix4x4& localToWorld, const Vector2& worldPoint) const override;

 private:
  std::vector<Vector2> m_Points;  // default: the unit square around the origin
};

}  // namespace engine
