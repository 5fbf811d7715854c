/*
 * Keeps an arrow turned along its body's velocity until the first contact sets hasHit, which ends
 * both the turning and any further contact handling.
 */
#include "minis/arrow.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

void arrow::Start() { rb = GetComponent<Rigidbody2D>(); }

void arrow::Update() {
  Rigidbody2D* body = *rb;
  if (*hasHit || !body) return;
  const Vector2 v = body->velocity();
  // The factor converts radians to degrees: velocity (0, 5) gives 90.
  const float degrees = std::atan2(v.y, v.x) * 57.29578f;
  transform()->setRotation(math::AngleAxis(degrees, math::Forward()));
}

void arrow::OnCollisionEnter2D(const Collision2D&) {
  if (*hasHit) return;
  hasHit = true;
  if (Rigidbody2D* body = *rb) body->setVelocity(Vector2(0, 0));
  Object::Destroy(gameObject());
}
