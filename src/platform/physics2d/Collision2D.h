#pragma once
// What OnCollisionEnter2D receives: the two volumes that began to touch, seen from the
// receiving side. The pointers are valid during the call only (do not keep them: keep a
// Handle if the other side is needed later).

#include "platform/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  Vector2 point{0, 0};   // world units
  Vector2 normal{0, 0};  // unit length, from the other volume toward the receiving one
};

struct Collision2D {
  Collider2D* collider = nullptr;         // the other volume; never null during the call
  Collider2D* otherCollider = nullptr;    // the receiving volume; never null during the call
  Rigidbody2D* rigidbody = nullptr;       // the other volume's body; null for a static volume
  Rigidbody2D* otherRigidbody = nullptr;  // the receiving volume's body; may be null
  // Velocity of the other body minus the receiving body's, as the contact began
  // (world units per second).
  Vector2 relativeVelocity{0, 0};
  int contactCount = 0;  // 0..2
  ContactPoint2D contacts[2];

  const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
  // The other volume's object.
  GameObject* gameObject() const;
};

}  // namespace engine
