/*
 * Links a volume's settings and life cycle to the 2D world. Enabling registers it, disabling or
 * destroying removes it, and setters store the value before ShapeChanged has the world rebuild the
 * fixtures from the fields.
 */
#include "platform/physics2d/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/detail/Physics2DWorld.h"

namespace engine {

Collider2D::~Collider2D() {
  // After OnDisable the world pointer is already null, so a volume is not removed twice.
  if (m_Run->world) m_Run->world->RemoveCollider(this);
}

void Collider2D::setIsTrigger(bool trigger) {
  if (m_IsTrigger == trigger) return;
  m_IsTrigger = trigger;
  ShapeChanged();
}

void Collider2D::setOffset(const Vector2& offset) {
  m_Offset = offset;
  ShapeChanged();
}

void Collider2D::setFriction(float f) {
  m_Friction = f < 0 ? 0 : f;
  ShapeChanged();
}

void Collider2D::setBounciness(float b) {
  m_Bounciness = b < 0 ? 0 : b;
  ShapeChanged();
}

// Reads the transform directly, so a move shows here before the world is synced.
Bounds2D Collider2D::bounds() const { return WorldBounds(transform()->localToWorldMatrix()); }

bool Collider2D::OverlapPoint(const Vector2& point) const {
  return WorldContains(transform()->localToWorldMatrix(), point);
}

void Collider2D::OnEnable() { Engine::current().System<Physics2DWorld>().AddCollider(this); }

void Collider2D::OnDisable() {
  if (m_Run->world) m_Run->world->RemoveCollider(this);
}

void Collider2D::ShapeChanged() {
  if (m_Run->world) m_Run->world->RebuildCollider(this);
}

}  // namespace engine
