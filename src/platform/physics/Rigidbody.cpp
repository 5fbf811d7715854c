#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {
// Bullet takes a mass of zero to mean an immovable body, so setMass never goes down to it.
constexpr float kMinMass = 1e-7f;
constexpr float kFriction = 0.6f;
// Below these speeds (m/s, rad/s) for two seconds a body goes to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The world is told while the Bullet body still exists; the body then goes before the compound
  // it points to.
  if (m_Run->world) m_Run->world->RigidbodyDestroyed(this);
  delete m_Run->body;
  delete m_Run->compound;
}

// Does nothing when the body exists, so callers may use it freely. Velocities set before creation
// are carried into the new body.
void Rigidbody::EnsureBody() {
  if (m_Run->body) return;
  // No dynamic bounding tree inside the compound: bodies hold a handful of volumes, and
  // the tree would allocate on every rebuild.
  m_Run->compound = new btCompoundShape(false);
  // A kinematic body gets mass 0, which keeps forces and contacts from moving it.
  btRigidBody::btRigidBodyConstructionInfo info(m_IsKinematic ? 0.0f : m_Mass, nullptr, m_Run->compound,
                                                btVector3(0, 0, 0));
  info.m_friction = kFriction;
  info.m_restitution = 0;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  m_Run->body = new btRigidBody(info);
  m_Run->body->setUserPointer(this);
  m_Run->body->setUserIndex(bullet::kUserRigidbody);
  m_Run->body->setLinearVelocity(ToBt(m_Velocity));
  m_Run->body->setAngularVelocity(ToBt(m_AngularVelocity));
}

void Rigidbody::RecordMotion() {
  if (!m_Run->body) return;
  m_Velocity = ToGlm(m_Run->body->getLinearVelocity());
  m_AngularVelocity = ToGlm(m_Run->body->getAngularVelocity());
}

// ---- settings ----

void Rigidbody::setMass(float kg) {
  m_Mass = std::max(kg, kMinMass);
  // In a world, the world applies the change. Outside one, an existing dynamic body takes the new
  // mass at once and keeps its inertia, while a kinematic one keeps its zero mass in Bullet and
  // only m_Mass changes.
  if (m_Run->world) m_Run->world->RigidbodySettingsChanged(this, false);
  else if (m_Run->body && !m_IsKinematic) m_Run->body->setMassProps(m_Mass, m_Run->body->getLocalInertia());
}
void Rigidbody::setDrag(float d) {
  m_Drag = std::max(d, 0.0f);
  if (m_Run->world) m_Run->world->RigidbodySettingsChanged(this, false);
}
void Rigidbody::setAngularDrag(float d) {
  m_AngularDrag = std::max(d, 0.0f);
  if (m_Run->world) m_Run->world->RigidbodySettingsChanged(this, false);
}
void Rigidbody::setIsKinematic(bool kinematic) {
  if (m_IsKinematic == kinematic) return;
  m_IsKinematic = kinematic;
  if (m_Run->world) m_Run->world->RigidbodySettingsChanged(this, true);
}
void Rigidbody::setUseGravity(bool use) {
  if (m_UseGravity == use) return;
  m_UseGravity = use;
  if (m_Run->world) m_Run->world->RigidbodySettingsChanged(this, false);
}
void Rigidbody::setConstraints(int flags) {
  m_Constraints = flags;
  if (m_Run->world) m_Run->world->RigidbodySettingsChanged(this, false);
}

// ---- motion ----

Vector3 Rigidbody::velocity() const { return m_Run->body ? ToGlm(m_Run->body->getLinearVelocity()) : m_Velocity; }

void Rigidbody::setVelocity(const Vector3& v) {
  if (m_IsKinematic) return;
  m_Velocity = v;
  if (!m_Run->body) return;
  // The linear factor removes motion along locked axes: (1, 2, 3) with factor (1, 0, 1) becomes
  // (1, 0, 3). RecordMotion then stores that filtered value over the one set above.
  m_Run->body->setLinearVelocity(ToBt(v) * m_Run->body->getLinearFactor());
  // Setting a velocity does not wake a sleeping body in Bullet, and a sleeping body is not moved.
  m_Run->body->activate(true);
  RecordMotion();
}

Vector3 Rigidbody::angularVelocity() const {
  return m_Run->body ? ToGlm(m_Run->body->getAngularVelocity()) : m_AngularVelocity;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
  if (m_IsKinematic) return;
  m_AngularVelocity = w;
  if (!m_Run->body) return;
  m_Run->body->setAngularVelocity(ToBt(w) * m_Run->body->getAngularFactor());
  m_Run->body->activate(true);
  RecordMotion();
}

Vector3 Rigidbody::position() const {
  // Outside a world the Transform decides, even if a Bullet body was already created by a force
  // call.
  if (!m_Run->world) return transform()->position();
  const btTransform& w = m_Run->body->getWorldTransform();
  // Takes the rotated centre-of-mass offset off Bullet's origin. With offset (0, 1, 0), no
  // rotation and Bullet's origin at (0, 5, 0), the object is at (0, 4, 0).
  return ToGlm(w.getOrigin()) - ToGlm(w.getRotation()) * m_Run->centerOfMass;
}

Quaternion Rigidbody::rotation() const {
  if (!m_Run->world) return transform()->rotation();
  return ToGlm(m_Run->body->getWorldTransform().getRotation());
}

Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * m_Run->centerOfMass; }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (m_IsKinematic) return;
  // Lets a force be applied before the body has ever been enabled.
  EnsureBody();
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: m_Run->body->applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying here cancels it out. In the same way a
    // VelocityChange of 3 on a 2 kg body becomes an impulse of 6 and adds 3 m/s.
    case ForceMode::Acceleration: m_Run->body->applyCentralForce(f * m_Mass); break;
    case ForceMode::Impulse: m_Run->body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: m_Run->body->applyCentralImpulse(f * m_Mass); break;
  }
  m_Run->body->activate(true);
  // Impulses change the velocity at once and are caught here; forces are only gathered by Bullet
  // until its next step, so they do not show yet.
  RecordMotion();
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  Vector3 com = worldCenterOfMass();
  float distance = glm::length(com - explosionPosition);
  if (explosionRadius > 0 && distance > explosionRadius) return;
  // The push fades linearly to nothing at the radius: force 100, radius 10 and distance 4 give 60.
  // A radius of zero or less means no limit and no fading.
  float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
  // The modifier lowers the source for the direction only, which tilts the push upward; the fading
  // above still uses the true distance.
  Vector3 away = com - (explosionPosition - Vector3(0, upwardsModifier, 0));
  float len = glm::length(away);
  // A centre of mass right at the lowered source has no direction to go, so it is pushed straight
  // up.
  Vector3 dir = len > 1e-6f ? away / len : Vector3(0, 1, 0);
  AddForce(dir * (explosionForce * falloff), mode);
}

// Only notes the request, so position() does not change here, and a second call before it is used
// replaces the first. The flag is needed because no position value could stand for "none".
void Rigidbody::MovePosition(const Vector3& position) {
  m_Run->movePosition = position;
  m_Run->hasMovePosition = true;
}

bool Rigidbody::IsSleeping() const { return m_Run->body && m_Run->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::OnEnable() { Engine::current().System<PhysicsWorld>().RigidbodyEnabled(this); }

void Rigidbody::OnDisable() {
  if (m_Run->world) m_Run->world->RigidbodyDisabled(this);
}

}  // namespace engine
