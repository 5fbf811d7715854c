#pragma once
// A capsule volume: a cylinder with half-sphere caps along local axis `direction`
// (0 = x, 1 = y, 2 = z), `height` measured over the caps, around `center` (local units).
// A height below twice the radius makes a sphere.

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const Vector3& center, float radius, float height, int direction = 1)
      : m_Center(center), m_Radius(radius), m_Height(height), m_Direction(direction) {}

  const Vector3& center() const { return m_Center; }
  void setCenter(const Vector3& c);
  float radius() const { return m_Radius; }
  void setRadius(float r);
  float height() const { return m_Height; }
  void setHeight(float h);
  int direction() const { return m_Direction; }
  void setDirection(int axis);  // outside 0..2 is refused with an error line

 protected:
  btCollisionShape* BuildShape(btCollisionShape* existing, const Vector3& scale) override;
  Vector3 shapeCenter() const override { return m_Center; }
  Bounds ComputeBounds(const Matrix4x4& localToWorld) const override;
  float ApproximateVolume(const Vector3& scale) const override;

 private:
  // Radius and half distance between the cap centres at `scale`, in world units.
  void ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const;

  Vector3 m_Center{0, 0, 0};
  float m_Radius = 0.5f;
  float m_Height = 2.0f;
  int m_Direction = 1;
};

}  // namespace engine
