#pragma once
// What OnCollisionEnter receives: the other volume, its object and body, how fast the two
// met and where they touch. Built on the stack for each delivery; its pointers are valid
// during the moment only (keep a Handle to hold on to the other object).

#include <array>

#include "platform/core/Math.h"
#include "platform/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;      // the other volume; never null during a moment
  GameObject* gameObject = nullptr;  // its object
  Transform* transform = nullptr;    // its transform
  Rigidbody* rigidbody = nullptr;    // the body the other volume moves with; null if static
  // Velocity of the other body relative to the receiver's, just before the step that
  // brought them together (m/s): a body falling onto the ground sees it come up at it.
  Vector3 relativeVelocity{0, 0, 0};
  // How the other object moved after the two met: the step that reports a contact has
  // already moved dynamic bodies on (the push of the contact itself included), so its world
  // matrix now is otherMotionSinceContact x its world matrix when touched. A moment that
  // works on the other object as it was touched (a blade cutting it along the contact)
  // undoes it. Identity for what the step did not move (static volumes, kinematic bodies).
  Matrix4x4 otherMotionSinceContact{1.0f};
  int contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contacts{};

  const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
