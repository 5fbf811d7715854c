/*
 * Turns a centre, radius, height and axis into a Bullet capsule, a world box and a volume
 * estimate. The setters only store the value and mark the shape dirty; the new size reaches Bullet
 * when BuildShape next runs. BuildShape, ComputeBounds and ApproximateVolume take their sizes from
 * ScaledDimensions, so they agree on how scale and extreme sizes are treated.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "platform/app/Debug.h"

namespace engine {

namespace {
constexpr float kMinRadius = 1e-4f;
}

void CapsuleCollider::setCenter(const Vector3& c) {
  m_Center = c;
  MarkShapeDirty();
}
void CapsuleCollider::setRadius(float r) {
  m_Radius = r;
  MarkShapeDirty();
}
void CapsuleCollider::setHeight(float h) {
  m_Height = h;
  MarkShapeDirty();
}
void CapsuleCollider::setDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Debug::LogError("CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z)", this);
    return;
  }
  m_Direction = axis;
  MarkShapeDirty();
}

// The radius follows the larger of the two scales across the axis, the length only the scale along
// it. Radius 0.5 and height 2 on axis y at scale (1, 3, 2) give radius 1 and halfSegment 3 - 1 =
// 2.
void CapsuleCollider::ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const {
  int a = m_Direction, b = (a + 1) % 3, c = (a + 2) % 3;
  radius = std::max(std::abs(m_Radius) * std::max(scale[b], scale[c]), kMinRadius);
  halfSegment = std::max(0.0f, std::abs(m_Height) * scale[a] * 0.5f - radius);
}

btCollisionShape* CapsuleCollider::BuildShape(btCollisionShape* existing, const Vector3& scale) {
  // Bullet's capsule keeps its radius as its margin and has no resize call: a new shape.
  // Capsules change shape rarely (never per frame).
  (void)existing;
  float r, hs;
  ScaledDimensions(scale, r, hs);
  switch (m_Direction) {
    // Bullet wants the distance between the cap centres here, not the full height.
    case 0: return new btCapsuleShapeX(r, 2 * hs);
    case 2: return new btCapsuleShapeZ(r, 2 * hs);
    default: return new btCapsuleShape(r, 2 * hs);
  }
}

Bounds CapsuleCollider::ComputeBounds(const Matrix4x4& m) const {
  Vector3 scale(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
  float r, hs;
  ScaledDimensions(scale, r, hs);
  Vector3 axis = Vector3(m[m_Direction]);
  float len = glm::length(axis);
  // A zero scale along the axis would divide by zero; the zero vector leaves a box of the radius
  // alone.
  axis = len > 0 ? axis / len : Vector3(0);
  Vector3 c = Vector3(m * Vector4(m_Center, 1.0f));
  Bounds b;
  b.center = c;
  b.extents = glm::abs(axis) * hs + Vector3(r);
  return b;
}

float CapsuleCollider::ApproximateVolume(const Vector3& scale) const {
  float r, hs;
  ScaledDimensions(scale, r, hs);
  return 3.14159265f * r * r * (2 * hs + 4.0f / 3.0f * r);
}

}  // namespace engine
