/*
 * Keeps a body's settings and motion, and mirrors them into a Box2D body while registered. Setters
 * store the field first, because ApplySettings copies the fields into the body. RecordMotion
 * carries the simulated velocity back, so a copy or a body enabled again starts from it through
 * AddBody.
 */
#include "platform/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/detail/Physics2DWorld.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  if (m_Run->world) m_Run->world->RemoveBody(this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  if (m_Type == type) return;
  m_Type = type;
  if (m_Run->world) m_Run->world->ApplySettings(this);
}

Vector2 Rigidbody2D::velocity() const {
  // While a body exists Box2D has the current value; the field may be older, since it is refreshed
  // by RecordMotion.
  if (!m_Run->body) return m_Velocity;
  const b2Vec2 v = m_Run->body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(const Vector2& v) {
  m_Velocity = v;
  if (m_Run->body) m_Run->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
  return m_Run->body ? m_Run->body->GetAngularVelocity() * math::kRad2Deg : m_AngularVelocity;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  m_AngularVelocity = degreesPerSecond;
  if (m_Run->body) m_Run->body->SetAngularVelocity(degreesPerSecond * math::kDeg2Rad);
}

void Rigidbody2D::setGravityScale(float s) {
  m_GravityScale = s;
  if (m_Run->world) m_Run->world->ApplySettings(this);
}

void Rigidbody2D::setMass(float m) {
  // The negated test also refuses NaN, which m <= 0 would let through.
  if (!(m > 0)) {
    Debug::LogWarning("A 2D body's mass must be above 0; kept " + std::to_string(m_Mass) + ".", this);
    return;
  }
  m_Mass = m;
  if (m_Run->world) m_Run->world->ApplySettings(this);
}

void Rigidbody2D::setDrag(float d) {
  m_Drag = d < 0 ? 0 : d;
  if (m_Run->world) m_Run->world->ApplySettings(this);
}

void Rigidbody2D::setAngularDrag(float d) {
  m_AngularDrag = d < 0 ? 0 : d;
  if (m_Run->world) m_Run->world->ApplySettings(this);
}

void Rigidbody2D::setFreezeRotation(bool f) {
  m_FreezeRotation = f;
  if (m_Run->world) m_Run->world->ApplySettings(this);
}

Vector2 Rigidbody2D::position() const {
  if (m_Run->body) return {m_Run->body->GetPosition().x, m_Run->body->GetPosition().y};
  const Vector3 p = transform()->position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (m_Run->body) return m_Run->body->GetAngle() * math::kRad2Deg;
  // Measures the turn by where the x axis lands, the same way AddBody sets the body's angle.
  const Vector3 x = transform()->rotation() * Vector3(1, 0, 0);
  return std::atan2(x.y, x.x) * math::kRad2Deg;
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
  if (m_Type != RigidbodyType2D::Dynamic) return;
  if (!m_Run->body) {
    // Without a body, a force waits in pendingForce until AddBody hands it over, while an impulse
    // changes the velocity at once: 10 newton-seconds on a mass of 2 add 5 units per second.
    if (mode == ForceMode2D::Force)
      m_Run->pendingForce += force;
    else
      m_Velocity += force / m_Mass;
    return;
  }
  if (mode == ForceMode2D::Force) {
    m_Run->body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  } else {
    m_Run->body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    // An impulse changes the body's velocity immediately, so the stored copy is refreshed here. A
    // force acts during the next step, after which WriteBack records the result.
    RecordMotion();
  }
}

void Rigidbody2D::RecordMotion() {
  if (!m_Run->body) return;
  const b2Vec2 v = m_Run->body->GetLinearVelocity();
  m_Velocity = Vector2(v.x, v.y);
  m_AngularVelocity = m_Run->body->GetAngularVelocity() * math::kRad2Deg;
}

void Rigidbody2D::OnEnable() { Engine::current().System<Physics2DWorld>().AddBody(this); }

void Rigidbody2D::OnDisable() {
  if (m_Run->world) m_Run->world->RemoveBody(this);
}

}  // namespace engine
