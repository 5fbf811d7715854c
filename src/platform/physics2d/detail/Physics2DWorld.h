#pragma once
// The 2D physics world of the engine (a Box2D world), an EngineSystem made on first use by
// Engine::System<Physics2DWorld>(). Game code goes through Physics2D and the components;
// this class is what they talk to.
//
// Each fixed step: transforms moved since the last step are pushed into their bodies, the
// world steps, dynamic bodies write their placement back to their transforms, then the
// contacts that began during the step are handed to the behaviours of both objects
// (OnCollisionEnter2D, OnTriggerEnter2D). A contact is dropped when either volume was
// destroyed, disabled or marked for destruction before its delivery began. Once begun, both
// sides hear it while both volumes exist: a receiver that switches its own volume off, or
// destroys its object, in its enter does not keep the contact from the other side (an arrow
// still hears of the target that hid at its touch). Behaviours switched off by then hear
// nothing, and a volume destroyed at once ends the delivery.
//
// Per-step work allocates nothing once the lists have grown to their working size.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/physics2d/detail/Physics2DWorld.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/RaycastHit2D.h"

class b2World;
class b2Body;

namespace engine {

class Rigidbody2D;
class Transform;

class Physics2DWorld final : public EngineSystem {
 public:
  Physics2DWorld();
  ~Physics2DWorld() override;

  Vector2 gravity() const;
  void setGravity(const Vector2& g);

  // ---- queries (see current transforms) ----
  // The first live volume containing the point whose object's layer is in `layerMask`.
  Collider2D* OverlapPoint(const Vector2& point, int layerMask);
  // Closest volume along the ray; a ray starting inside a volume hits it at distance 0. A
  // zero direction or a distance <= 0 makes it a point query.
  RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask);
  // Pushes every transform moved since the last step into its body.
  void SyncTransforms();

  void FixedStep(float dt) override;

  // ---- registration (components) ----
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void RebuildCollider(Collider2D* c);
  // Re-applies a body's settings (type, damping, gravity scale, mass) after a change.
  void ApplySettings(Rigidbody2D* rb);

  size_t bodyCount() const { return m_Bodies.size(); }
  size_t colliderCount() const { return m_Colliders.size(); }

  // One contact that began during a step, by volume ids (resolved again at delivery).
  struct ContactEvent {
    ObjectId a, b;
    bool trigger = false;
    Vector2 velocityA{0, 0}, velocityB{0, 0};
    Vector2 normal{0, 0};  // from a toward b
    int pointCount = 0;
    Vector2 points[2];
  };

 private:
  class Listener;
  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  void BuildFixtures(Collider2D* c);
  void DestroyFixtures(Collider2D* c);
  void ApplyMass(Rigidbody2D* rb);
  void PushPose(b2Body* body, Transform* t);
  void WriteBack(Rigidbody2D* rb);
  void Deliver();
  bool Deliverable(const ContactEvent& e) const;
  Rigidbody2D* FindBodyFor(const Collider2D* c) const;

  std::unique_ptr<b2World> m_World;
  std::unique_ptr<Listener> m_Listener;
  std::vector<Rigidbody2D*> m_Bodies;
  std::vector<Collider2D*> m_Colliders;
  std::vector<ContactEvent> m_Events;        // filled during a step, cleared after delivery
  std::vector<ContactEvent> m_Delivering;    // the batch being delivered (swapped in)
  std::vector<Collider2D::Piece> m_Pieces;   // scratch for building shapes
  std::vector<Collider2D*> m_ColliderScratch;
};

}  // namespace engine
