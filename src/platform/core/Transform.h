#pragma once
// Placement of a game object: local position, rotation and scale relative to the parent,
// ordered children, and the world placement derived from them (cached; a change marks the
// transform and everything under it as changed).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Transform final : public Component {
  ENGINE_COMPONENT(Transform)
 public:
  Transform() = default;
  // A copy has the local placement only; Instantiate rebuilds parent and children.
  ~Transform() override;

  const Vector3& localPosition() const { return m_LocalPosition; }
  const Quaternion& localRotation() const { return m_LocalRotation; }
  const Vector3& localScale() const { return m_LocalScale; }
  void setLocalPosition(const Vector3& p);
  void setLocalRotation(const Quaternion& r);
  void setLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return math::EulerAngles(m_LocalRotation); }
  void setLocalEulerAngles(const Vector3& e) { setLocalRotation(math::Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void setPosition(const Vector3& p);
  void setRotation(const Quaternion& r);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void setEulerAngles(const Vector3& e) { setRotation(math::Euler(e)); }

  Vector3 right() const { return rotation() * math::Right(); }
  Vector3 up() const { return rotation() * math::Up(); }
  Vector3 forward() const { return rotation() * math::Forward(); }
  void setForward(const Vector3& f) { setRotation(math::LookRotation(f)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Rotation only (no scale): for directions.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  // Rotation and scale, no translation.
  Vector3 TransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));

  Transform* parent() const { return m_Run->parent; }
  Transform* root() const;
  // `worldPositionStays` keeps the world placement (the local one is recomputed); false
  // keeps the local values under the new parent. A null parent makes a root of the scene.
  // A parent under this transform is refused with an error line.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(m_Run->children.size()); }
  Transform* GetChild(int index) const { return m_Run->children[static_cast<size_t>(index)]; }
  // Room for `count` children, so attaching up to that many later allocates nothing.
  void ReserveChildren(int count) { m_Run->children.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Child by name, or a path "a/b/c" of names below this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  // Bumped every time this transform's world placement may have changed.
  uint32_t changeCount() const { return m_Run->changeCount; }
  // Bumped whenever any transform's world placement may have changed (process-wide): lets a
  // service that mirrors many transforms skip looking at them when nothing moved.
  static uint64_t globalChangeCount() { return s_GlobalChangeCount; }
  Fresh<bool> hasChanged;  // set on change; whoever reads it clears it; false in a copy

 private:
  friend class GameObject;
  friend class Instantiator;
  friend class Engine;
  void MarkChanged();
  void AttachChild(Transform* child, int index = -1);
  void DetachFromParent();

  Vector3 m_LocalPosition{0, 0, 0};
  Quaternion m_LocalRotation{1, 0, 0, 0};
  Vector3 m_LocalScale{1, 1, 1};
  // The hierarchy and the cached world matrix; a copy has neither (Instantiate links it).
  // Mutable: const readers fill the cache.
  struct RunState {
    Matrix4x4 world{1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    uint32_t changeCount = 0;
    bool worldDirty = true;
  };
  mutable Fresh<RunState> m_Run;
  static inline uint64_t s_GlobalChangeCount = 0;
};

}  // namespace engine
