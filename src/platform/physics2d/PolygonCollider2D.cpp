#include "platform/physics2d/PolygonCollider2D.h"

// Sections: settings, pieces (convex check, ear clipping), bounds and point test.

#include <cmath>

namespace engine {

// ---- settings ----

PolygonCollider2D::PolygonCollider2D()
    : m_Points{Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)} {}

void PolygonCollider2D::setPoints(std::vector<Vector2> points) {
  m_Points = std::move(points);
  ShapeChanged();
}

// ---- pieces ----

namespace {
float Cross(const Vector2& a, const Vector2& b, const Vector2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
  // Counter-clockwise triangle; points on an edge count as inside so that no ear is cut
  // through another corner.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

void PolygonCollider2D::BuildPieces(std::vector<Piece>& out) const {
  const size_t n = m_Points.size();
  if (n < 3) return;
  const float area = SignedArea(m_Points);
  if (std::fabs(area) < 1e-8f) return;
  // Work on a counter-clockwise copy with the offset applied.
  std::vector<Vector2> ccw(n);
  for (size_t i = 0; i < n; ++i) ccw[i] = m_Points[area > 0 ? i : n - 1 - i] + offset();

  bool convex = n <= static_cast<size_t>(Piece::kMaxVertices);
  for (size_t i = 0; convex && i < n; ++i)
    if (Cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0) convex = false;
  if (convex) {
    Piece p;
    p.count = static_cast<int>(n);
    for (size_t i = 0; i < n; ++i) p.vertices[i] = ccw[i];
    out.push_back(p);
    return;
  }

  // Ear clipping: cut off convex corners whose triangle holds no other corner.
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  auto emit = [&](size_t a, size_t b, size_t c) {
    Piece p;
    p.count = 3;
    p.vertices[0] = ccw[a];
    p.vertices[1] = ccw[b];
    p.vertices[2] = ccw[c];
    out.push_back(p);
  };
  size_t guard = n * n;
  while (idx.size() > 3 && guard-- > 0) {
    bool cut = false;
    const size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      const size_t a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      const float cr = Cross(ccw[a], ccw[b], ccw[c]);
      if (cr <= 0) {
        if (cr == 0) {  // a straight corner adds nothing: drop it
          idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
          cut = true;
          break;
        }
        continue;
      }
      bool blocked = false;
      for (size_t j = 0; j < m && !blocked; ++j) {
        const size_t q = idx[j];
        if (q == a || q == b || q == c) continue;
        blocked = InTriangle(ccw[q], ccw[a], ccw[b], ccw[c]);
      }
      if (blocked) continue;
      emit(a, b, c);
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    if (!cut) break;  // self-intersecting outline: keep what was cut so far
  }
  if (idx.size() == 3 && Cross(ccw[idx[0]], ccw[idx[1]], ccw[idx[2]]) > 0) emit(idx[0], idx[1], idx[2]);
}

// ---- bounds and point test ----

Bounds2D PolygonCollider2D::WorldBounds(const Matrix4x4& m) const {
  Bounds2D b = Bounds2D::Empty();
  for (const Vector2& p : m_Points) {
    const Vector2 q = p + offset();
    Vector4 w = m * Vector4(q.x, q.y, 0, 1);
    b.Encapsulate(Vector2(w.x, w.y));
  }
  if (m_Points.empty()) {
    Vector4 w = m * Vector4(offset().x, offset().y, 0, 1);
    b.Encapsulate(Vector2(w.x, w.y));
  }
  return b;
}

bool PolygonCollider2D::WorldContains(const Matrix4x4& m, const Vector2& p) const {
  const size_t n = m_Points.size();
  if (n < 3 || std::fabs(glm::determinant(m)) < 1e-12f) return false;
  Vector4 l4 = glm::inverse(m) * Vector4(p.x, p.y, m[3][2], 1);
  const Vector2 l = Vector2(l4.x, l4.y) - offset();
  // Crossing number (even-odd), the same rule the triangulation follows for simple outlines.
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2& a = m_Points[i];
    const Vector2& b = m_Points[j];
    if ((a.y > l.y) != (b.y > l.y) && l.x < (b.x - a.x) * (l.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace engine
