#pragma once
// A box volume: `size` (full size on each local axis) around `center` (local units, before
// the Transform's scale). Changing either at run time (the character's slide halves its
// box) reshapes the volume before the next step or query without allocating.

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  BoxCollider() = default;
  BoxCollider(const Vector3& center, const Vector3& size) : m_Center(center), m_Size(size) {}

  const Vector3& center() const { return m_Center; }
  void setCenter(const Vector3& c);
  const Vector3& size() const { return m_Size; }
  void setSize(const Vector3& s);  // negative components count as their absolute value

 protected:
  btCollisionShape* BuildShape(btCollisionShape* existing, const Vector3& scale) override;
  Vector3 shapeCenter() const override { return m_Center; }
  Bounds ComputeBounds(const Matrix4x4& localToWorld) const override;
  float ApproximateVolume(const Vector3& scale) const override;

 private:
  Vector3 m_Center{0, 0, 0};
  Vector3 m_Size{1, 1, 1};
};

}  // namespace engine
