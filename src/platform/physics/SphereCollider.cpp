/*
 * Turns a local centre and radius into a Bullet sphere, bounds and a volume, each using the
 * radius's absolute value times the scale's largest axis.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

namespace {
constexpr float kMinRadius = 1e-4f;

float MaxAxis(const Vector3& v) { return std::max({v.x, v.y, v.z}); }
}  // namespace

void SphereCollider::setCenter(const Vector3& c) {
  m_Center = c;
  MarkShapeDirty();
}

void SphereCollider::setRadius(float r) {
  m_Radius = r;
  MarkShapeDirty();
}

btCollisionShape* SphereCollider::BuildShape(btCollisionShape* existing, const Vector3& scale) {
  // Radius -0.5 at scale (1, 3, 2) gives 1.5; radius 0 gives kMinRadius.
  float r = std::max(std::abs(m_Radius) * MaxAxis(scale), kMinRadius);
  // Unchecked cast: `existing` must be null or a sphere shape, which is then resized in place.
  auto* sphere = static_cast<btSphereShape*>(existing);
  if (!sphere) return new btSphereShape(r);
  sphere->setUnscaledRadius(r);
  return sphere;
}

Bounds SphereCollider::ComputeBounds(const Matrix4x4& m) const {
  // Column lengths drop rotation, which a sphere's box doesn't need.
  Vector3 scale(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
  Bounds b;
  b.center = Vector3(m * Vector4(m_Center, 1.0f));
  b.extents = Vector3(std::abs(m_Radius) * MaxAxis(scale));
  return b;
}

float SphereCollider::ApproximateVolume(const Vector3& scale) const {
  float r = std::abs(m_Radius) * MaxAxis(scale);
  return 4.0f / 3.0f * 3.14159265f * r * r * r;
}

}  // namespace engine
