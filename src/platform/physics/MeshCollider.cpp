/*
 * Keeps a copy of the hull's points and builds a Bullet convex hull from them. Setting a mesh or a
 * list replaces the points and raises m_PointsChanged, which BuildShape reads to choose between a
 * new hull and rescaling the old one. Bounds, mass centre and volume are worked out from the same
 * points without touching Bullet.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/physics/detail/BulletConvert.h"

namespace engine {

namespace {
// Hulls keep their margin outside the points; a small one keeps resting pieces close to
// what they look like.
constexpr float kHullMargin = 0.01f;
}  // namespace

MeshCollider::MeshCollider(MeshPtr mesh) { setSharedMesh(std::move(mesh)); }

void MeshCollider::setSharedMesh(MeshPtr mesh) {
  m_Mesh = std::move(mesh);
  if (m_Mesh)
    m_Points = m_Mesh->vertices();
  else
    m_Points.clear();
  m_PointsChanged = true;
  MarkShapeDirty();
}

void MeshCollider::setPoints(std::vector<Vector3> points) {
  m_Mesh.reset();
  m_Points = std::move(points);
  m_PointsChanged = true;
  MarkShapeDirty();
}

btCollisionShape* MeshCollider::BuildShape(btCollisionShape* existing, const Vector3& scale) {
  auto* hull = static_cast<btConvexHullShape*>(existing);
  // A change of scale alone keeps the hull and only updates its scaling below; new points need a
  // new hull, and the caller retires the old one.
  if (!hull || m_PointsChanged) {
    hull = new btConvexHullShape();
    // Passing false skips a bounds recomputation per point; the scaling call at the end does it
    // once.
    for (const Vector3& p : m_Points) hull->addPoint(bullet::ToBt(p), false);
    if (m_Points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
    // Mesh vertex lists repeat corners (one per triangle): keep only the hull's corners.
    if (m_Points.size() > 8) hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    m_PointsChanged = false;
  }
  hull->setLocalScaling(bullet::ToBt(scale));  // also recomputes the local bounds
  return hull;
}

Bounds MeshCollider::ComputeBounds(const Matrix4x4& m) const {
  Bounds b;
  if (m_Points.empty()) {
    b.center = Vector3(m[3]);
    return b;
  }
  Vector3 lo(Vector3(m * Vector4(m_Points[0], 1.0f))), hi = lo;
  for (const Vector3& p : m_Points) {
    Vector3 w(m * Vector4(p, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  b.SetMinMax(lo, hi);
  return b;
}

// The middle of the box rather than the average of the points, so repeated or crowded vertices do
// not pull it to one side.
Vector3 MeshCollider::massCenter() const {
  if (m_Points.empty()) return Vector3(0);
  Vector3 lo = m_Points[0], hi = lo;
  for (const Vector3& p : m_Points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return (lo + hi) * 0.5f;
}

// This is the volume of the scaled box, not of the hull: a corner tetrahedron with unit edges
// along the axes counts as 1, not 1/6. A flat list along an axis plane gives 0.
float MeshCollider::ApproximateVolume(const Vector3& scale) const {
  if (m_Points.empty()) return 0;
  Vector3 lo = m_Points[0], hi = lo;
  for (const Vector3& p : m_Points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vector3 s = (hi - lo) * scale;
  return s.x * s.y * s.z;
}

}  // namespace engine
