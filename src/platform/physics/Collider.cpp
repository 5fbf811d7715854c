#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::Collider(const Collider& o) : Behaviour(o), m_IsTrigger(o.m_IsTrigger) {}

Collider::~Collider() {
  if (m_World) m_World->ColliderDestroyed(this);
  delete m_Object;
  delete m_Shape;
}

void Collider::setIsTrigger(bool trigger) {
  if (m_IsTrigger == trigger) return;
  m_IsTrigger = trigger;
  if (m_World) m_World->ColliderSettingsChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (m_ActiveIndex >= 0) return m_Body;
  // Not in a world (disabled, or not yet awoken): the body it would move with.
  if (!gameObject()) return nullptr;
  for (Transform* t = transform(); t; t = t->parent()) {
    auto* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  if (!gameObject()) return {};
  return ComputeBounds(transform()->localToWorldMatrix());
}

void Collider::OnEnable() { Engine::current().System<PhysicsWorld>().ColliderEnabled(this); }

void Collider::OnDisable() {
  if (m_World) m_World->ColliderDisabled(this);
}

void Collider::MarkShapeDirty() {
  m_ShapeDirty = true;
  if (m_World) m_World->m_ShapesDirty = true;
}

bool Collider::RefreshShape(const Vector3& scale, btCollisionShape*& retired) {
  btCollisionShape* shape = BuildShape(m_Shape, scale);
  bool replaced = shape != m_Shape;
  if (replaced) {
    retired = m_Shape;
    m_Shape = shape;
  }
  m_Shape->setUserPointer(this);
  m_ShapeDirty = false;
  m_SyncedScale = scale;
  return replaced;
}

}  // namespace engine
