/*
 * Links a volume's settings and Transform to the Bullet shape and object kept in its run state.
 * Enabling hands the volume to the current engine's PhysicsWorld; later changes, disabling and
 * destruction are reported to the world stored in m_Run, if there is one. A shape change only
 * raises dirty flags, and RefreshShape does the rebuild through BuildShape.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  // The world must hear of this first, while the Bullet object and shape still exist.
  if (m_Run->world) m_Run->world->ColliderDestroyed(this);
  delete m_Run->object;
  delete m_Run->shape;
}

void Collider::setIsTrigger(bool trigger) {
  if (m_IsTrigger == trigger) return;
  m_IsTrigger = trigger;
  if (m_Run->world) m_Run->world->ColliderSettingsChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (m_Run->activeIndex >= 0) return m_Run->body;
  // Not in a world (disabled, or not yet awoken): the body it would move with.
  if (!gameObject()) return nullptr;
  for (Transform* t = transform(); t; t = t->parent()) {
    auto* rb = t->gameObject()->GetComponent<Rigidbody>();
    // A disabled body is passed over and the search goes on to the parents.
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
  if (m_Run->world) m_Run->world->ColliderDisabled(this);
}

void Collider::MarkShapeDirty() {
  m_Run->shapeDirty = true;
  if (m_Run->world) m_Run->world->m_ShapesDirty = true;
}

bool Collider::RefreshShape(const Vector3& scale, btCollisionShape*& retired) {
  btCollisionShape* shape = BuildShape(m_Run->shape, scale);
  bool replaced = shape != m_Run->shape;
  if (replaced) {
    // On the first build this is null, yet the result is still true. When BuildShape updates in
    // place, `retired` is left untouched.
    retired = m_Run->shape;
    m_Run->shape = shape;
  }
  m_Run->shape->setUserPointer(this);
  m_Run->shapeDirty = false;
  m_Run->syncedScale = scale;
  return replaced;
}

}  // namespace engine
