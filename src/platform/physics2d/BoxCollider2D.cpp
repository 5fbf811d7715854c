/*
 * Derives a rectangle's collision piece, world box and point test from half its size around
 * offset(). A new size goes through ShapeChanged, so a live volume is rebuilt with it.
 */
#include "platform/physics2d/BoxCollider2D.h"

#include <cmath>

namespace engine {

void BoxCollider2D::setSize(const Vector2& size) {
  m_Size = Vector2(std::fabs(size.x), std::fabs(size.y));
  ShapeChanged();
}

void BoxCollider2D::BuildPieces(std::vector<Piece>& out) const {
  // A size of 0 on either axis yields no piece, which BuildFixtures reports as a volume without
  // area.
  if (m_Size.x <= 0 || m_Size.y <= 0) return;
  const Vector2 h = m_Size * 0.5f, o = offset();
  Piece p;
  p.count = 4;
  p.vertices[0] = o + Vector2(-h.x, -h.y);
  p.vertices[1] = o + Vector2(h.x, -h.y);
  p.vertices[2] = o + Vector2(h.x, h.y);
  p.vertices[3] = o + Vector2(-h.x, h.y);
  out.push_back(p);
}

Bounds2D BoxCollider2D::WorldBounds(const Matrix4x4& m) const {
  const Vector2 h = m_Size * 0.5f, o = offset();
  // Starting from an empty box matters under rotation: a unit square turned 45 degrees ends up
  // about 1.41 wide, measured from its four placed corners.
  Bounds2D b = Bounds2D::Empty();
  const Vector2 corners[4] = {o + Vector2(-h.x, -h.y), o + Vector2(h.x, -h.y), o + Vector2(h.x, h.y),
                              o + Vector2(-h.x, h.y)};
  for (const Vector2& c : corners) {
    Vector4 w = m * Vector4(c.x, c.y, 0, 1);
    b.Encapsulate(Vector2(w.x, w.y));
  }
  return b;
}

bool BoxCollider2D::WorldContains(const Matrix4x4& m, const Vector2& p) const {
  // Back into the box's own space, where it is axis-aligned; a flattened transform
  // (zero scale) contains nothing.
  if (std::fabs(glm::determinant(m)) < 1e-12f) return false;
  Vector4 l = glm::inverse(m) * Vector4(p.x, p.y, m[3][2], 1);
  const Vector2 d = Vector2(l.x, l.y) - offset();
  const float eps = 1e-5f;
  return std::fabs(d.x) <= m_Size.x * 0.5f + eps && std::fabs(d.y) <= m_Size.y * 0.5f + eps;
}

}  // namespace engine
