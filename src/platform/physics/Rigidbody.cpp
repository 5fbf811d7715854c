#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {
constexpr float kMinMass = 1e-7f;
constexpr float kFriction = 0.6f;
// Below these speeds (m/s, rad/s) for two seconds a body goes to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      m_Mass(o.m_Mass),
      m_Drag(o.m_Drag),
      m_AngularDrag(o.m_AngularDrag),
      m_IsKinematic(o.m_IsKinematic),
      m_UseGravity(o.m_UseGravity),
      m_Constraints(o.m_Constraints) {}

Rigidbody::~Rigidbody() {
  if (m_World) m_World->RigidbodyDestroyed(this);
  delete m_Body;
  delete m_Compound;
}

void Rigidbody::EnsureBody() {
  if (m_Body) return;
  // No dynamic bounding tree inside the compound: bodies hold a handful of volumes, and
  // the tree would allocate on every rebuild.
  m_Compound = new btCompoundShape(false);
  btRigidBody::btRigidBodyConstructionInfo info(m_IsKinematic ? 0.0f : m_Mass, nullptr, m_Compound,
                                                btVector3(0, 0, 0));
  info.m_friction = kFriction;
  info.m_restitution = 0;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  m_Body = new btRigidBody(info);
  m_Body->setUserPointer(this);
  m_Body->setUserIndex(bullet::kUserRigidbody);
  m_Body->setLinearVelocity(ToBt(m_Velocity));
  m_Body->setAngularVelocity(ToBt(m_AngularVelocity));
}

// ---- settings ----

void Rigidbody::setMass(float kg) {
  m_Mass = std::max(kg, kMinMass);
  if (m_World) m_World->RigidbodySettingsChanged(this, false);
  else if (m_Body && !m_IsKinematic) m_Body->setMassProps(m_Mass, m_Body->getLocalInertia());
}
void Rigidbody::setDrag(float d) {
  m_Drag = std::max(d, 0.0f);
  if (m_World) m_World->RigidbodySettingsChanged(this, false);
}
void Rigidbody::setAngularDrag(float d) {
  m_AngularDrag = std::max(d, 0.0f);
  if (m_World) m_World->RigidbodySettingsChanged(this, false);
}
void Rigidbody::setIsKinematic(bool kinematic) {
  if (m_IsKinematic == kinematic) return;
  m_IsKinematic = kinematic;
  if (m_World) m_World->RigidbodySettingsChanged(this, true);
}
void Rigidbody::setUseGravity(bool use) {
  if (m_UseGravity == use) return;
  m_UseGravity = use;
  if (m_World) m_World->RigidbodySettingsChanged(this, false);
}
void Rigidbody::setConstraints(int flags) {
  m_Constraints = flags;
  if (m_World) m_World->RigidbodySettingsChanged(this, false);
}

// ---- motion ----

Vector3 Rigidbody::velocity() const { return m_Body ? ToGlm(m_Body->getLinearVelocity()) : m_Velocity; }

void Rigidbody::setVelocity(const Vector3& v) {
  if (m_IsKinematic) return;
  m_Velocity = v;
  if (!m_Body) return;
  m_Body->setLinearVelocity(ToBt(v) * m_Body->getLinearFactor());
  m_Body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return m_Body ? ToGlm(m_Body->getAngularVelocity()) : m_AngularVelocity;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
  if (m_IsKinematic) return;
  m_AngularVelocity = w;
  if (!m_Body) return;
  m_Body->setAngularVelocity(ToBt(w) * m_Body->getAngularFactor());
  m_Body->activate(true);
}

Vector3 Rigidbody::position() const {
  if (!m_World) return transform()->position();
  const btTransform& w = m_Body->getWorldTransform();
  return ToGlm(w.getOrigin()) - ToGlm(w.getRotation()) * m_CenterOfMass;
}

Quaternion Rigidbody::rotation() const {
  if (!m_World) return transform()->rotation();
  return ToGlm(m_Body->getWorldTransform().getRotation());
}

Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * m_CenterOfMass; }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (m_IsKinematic) return;
  EnsureBody();
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: m_Body->applyCentralForce(f); break;
    case ForceMode::Acceleration: m_Body->applyCentralForce(f * m_Mass); break;
    case ForceMode::Impulse: m_Body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: m_Body->applyCentralImpulse(f * m_Mass); break;
  }
  m_Body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (m_IsKinematic) return;
  EnsureBody();
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: m_Body->applyTorque(t); break;
    case ForceMode::Impulse: m_Body->applyTorqueImpulse(t); break;
    case ForceMode::Acceleration: {
      // Angular acceleration (rad/s²) over one fixed step.
      Engine* e = Engine::currentOrNull();
      float dt = e ? e->time().fixedDeltaTime : 0.02f;
      m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor() * dt);
      break;
    }
    case ForceMode::VelocityChange:
      m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor());
      break;
  }
  m_Body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (m_IsKinematic) return;
  EnsureBody();
  btVector3 f = ToBt(force), rel = ToBt(position - worldCenterOfMass());
  switch (mode) {
    case ForceMode::Force: m_Body->applyForce(f, rel); break;
    case ForceMode::Acceleration: m_Body->applyForce(f * m_Mass, rel); break;
    case ForceMode::Impulse: m_Body->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: m_Body->applyImpulse(f * m_Mass, rel); break;
  }
  m_Body->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  Vector3 com = worldCenterOfMass();
  float distance = glm::length(com - explosionPosition);
  if (explosionRadius > 0 && distance > explosionRadius) return;
  float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
  Vector3 away = com - (explosionPosition - Vector3(0, upwardsModifier, 0));
  float len = glm::length(away);
  Vector3 dir = len > 1e-6f ? away / len : Vector3(0, 1, 0);
  AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
  m_MovePosition = position;
  m_HasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  m_MoveRotation = glm::normalize(rotation);
  m_HasMoveRotation = true;
}

bool Rigidbody::IsSleeping() const { return m_Body && m_Body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
  if (m_Body && !m_IsKinematic) m_Body->activate(true);
}

void Rigidbody::Sleep() {
  if (!m_Body || m_IsKinematic) return;
  m_Body->setLinearVelocity(btVector3(0, 0, 0));
  m_Body->setAngularVelocity(btVector3(0, 0, 0));
  m_Body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::OnEnable() { Engine::current().System<PhysicsWorld>().RigidbodyEnabled(this); }

void Rigidbody::OnDisable() {
  if (m_World) m_World->RigidbodyDisabled(this);
}

}  // namespace engine
