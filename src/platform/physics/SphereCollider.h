#pragma once
// A sphere volume of `radius` around `center` (local units). A non-uniform scale takes its
// largest axis.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  SphereCollider() = default;
  SphereCollider(const Vector3& center, float radius) : m_Center(center), m_Radius(radius) {}

  const Vector3& center() const { return m_Center; }
  void setCenter(const Vector3& c);
  float radius() const { return m_Radius; }
  void setRadius(float r);  // a negative radius counts as its absolute value

 protected:
  btCollisionShape* BuildShape(btCollisionShape* existing, const Vector3& scale) override;
  Vector3 shapeCenter() const override { return m_Center; }
  Bounds ComputeBounds(const Matrix4x4& localToWorld) const override;
  float ApproximateVolume(const Vector3& scale) const override;

 private:
  Vector3 m_Center{0, 0, 0};
  float m_Radius = 0.5f;
};

}  // namespace engine
