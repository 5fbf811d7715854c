/*
 * Derives a disc's collision piece, world box and point test from a radius and offset(), with the
 * centre placed by the full matrix and the radius by one scale.
 */
#include "platform/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Radius scale of a placement: the larger of its x and y axis lengths.
float RadiusScale(const Matrix4x4& m) {
  // Columns 0 and 1 are the placed axes, so rotation does not alter their lengths: scales 2 and 3
  // give 3, and a radius of 0.5 becomes 1.5.
  return std::max(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])));
}
}  // namespace

void CircleCollider2D::setRadius(float radius) {
  m_Radius = std::fabs(radius);
  ShapeChanged();
}

void CircleCollider2D::BuildPieces(std::vector<Piece>& out) const {
  if (m_Radius <= 0) return;
  Piece p;
  p.circle = true;
  p.center = offset();
  p.radius = m_Radius;
  out.push_back(p);
}

Bounds2D CircleCollider2D::WorldBounds(const Matrix4x4& m) const {
  Vector4 c = m * Vector4(offset().x, offset().y, 0, 1);
  const float r = m_Radius * RadiusScale(m);
  return {Vector2(c.x - r, c.y - r), Vector2(c.x + r, c.y + r)};
}

bool CircleCollider2D::WorldContains(const Matrix4x4& m, const Vector2& p) const {
  Vector4 c = m * Vector4(offset().x, offset().y, 0, 1);
  const float r = m_Radius * RadiusScale(m);
  const Vector2 d = p - Vector2(c.x, c.y);
  return glm::dot(d, d) <= r * r * (1 + 1e-5f);
}

}  // namespace engine
