#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/physics/detail/BulletConvert.h"

namespace engine {

namespace {
constexpr float kMinHalfExtent = 1e-4f;  // a flat box still has some thickness
constexpr float kMaxMargin = 0.04f;      // Bullet's usual margin; boxes keep it inside
}  // namespace

void BoxCollider::setCenter(const Vector3& c) {
  m_Center = c;
  MarkShapeDirty();
}

void BoxCollider::setSize(const Vector3& s) {
  m_Size = s;
  MarkShapeDirty();
}

btCollisionShape* BoxCollider::BuildShape(btCollisionShape* existing, const Vector3& scale) {
  // A unit box scaled to the half extents: resizing is a scaling change, no new shape. The
  // box's margin lies inside its extents, so the volume is exact.
  Vector3 half = glm::max(glm::abs(m_Size) * 0.5f * scale, Vector3(kMinHalfExtent));
  auto* box = static_cast<btBoxShape*>(existing);
  if (!box) box = new btBoxShape(btVector3(1, 1, 1));
  box->setLocalScaling(bullet::ToBt(half));
  box->setMargin(std::min(kMaxMargin, 0.25f * std::min({half.x, half.y, half.z})));
  return box;
}

Bounds BoxCollider::ComputeBounds(const Matrix4x4& m) const {
  Vector3 h = glm::abs(m_Size) * 0.5f;
  Vector3 c = Vector3(m * Vector4(m_Center, 1.0f));
  Vector3 e;
  for (int i = 0; i < 3; ++i)
    e[i] = std::abs(m[0][i]) * h.x + std::abs(m[1][i]) * h.y + std::abs(m[2][i]) * h.z;
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

float BoxCollider::ApproximateVolume(const Vector3& scale) const {
  Vector3 s = glm::abs(m_Size) * scale;
  return s.x * s.y * s.z;
}

}  // namespace engine
