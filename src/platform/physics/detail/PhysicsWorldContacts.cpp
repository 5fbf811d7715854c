#include "platform/physics/detail/PhysicsWorld.h"

// Contacts and their delivery. Sections: contacts (the step's touching pairs from Bullet's
// manifolds, compared with the last step's), delivery.

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/BulletWorld.h"

namespace engine {

using namespace bullet;

namespace {
uint64_t KeyOf(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
}  // namespace

// The world-space move a volume's dynamic body made during the step, after the narrowphase
// found its contacts (the solver's push and the integration): placement now = move x
// placement then. Static volumes and kinematic bodies stay where the step found them.
Matrix4x4 PhysicsWorld::MotionSinceContact(const Collider* c) {
  const Rigidbody* rb = c ? c->m_Run->body : nullptr;
  if (!rb || rb->m_IsKinematic) return Matrix4x4(1.0f);
  const btTransform& now = rb->m_Run->body->getWorldTransform();
  const Matrix4x4 after = glm::translate(Matrix4x4(1.0f), ToGlm(now.getOrigin())) * glm::mat4_cast(ToGlm(now.getRotation()));
  const Matrix4x4 before = glm::translate(Matrix4x4(1.0f), rb->m_Run->preStepPosition) * glm::mat4_cast(rb->m_Run->preStepRotation);
  return after * glm::inverse(before);
}

// ---- contacts ----

bool PhysicsWorld::WasTouching(uint64_t ka, uint64_t kb) const {
  auto it = std::lower_bound(m_Touching.begin(), m_Touching.end(), std::make_pair(ka, kb),
                             [](const Pair& p, const std::pair<uint64_t, uint64_t>& k) {
                               return p.ka < k.first || (p.ka == k.first && p.kb < k.second);
                             });
  return it != m_Touching.end() && it->ka == ka && it->kb == kb;
}

void PhysicsWorld::CollectContacts() {
  // A pair touches when its manifold holds a point at or inside the surface, or one the
  // solver pushed through this step: Bullet keeps points a little apart too, and when a body
  // closes on another faster than that gap allows it pushes the other away before the
  // surfaces meet (a swung blade shoves a convex fruit ahead of it, step after step, without
  // ever reaching inside). Once touching a pair stays so while Bullet keeps any point (within
  // its small breaking distance), so a resting or grazing contact does not flicker between
  // enter and exit.
  m_Current.clear();
  btCollisionDispatcher& d = m_Bt->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const btManifoldPoint& p0 = m->getContactPoint(0);
    Collider* c0 = ColliderOf(m->getBody0(), p0.m_index0);
    Collider* c1 = ColliderOf(m->getBody1(), p0.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    bool inside = false;
    for (int j = 0; j < np && !inside; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      inside = p.getDistance() <= 0 || p.getAppliedImpulse() > 0;
    }
    Pair pr;
    pr.a = c0->id();
    pr.b = c1->id();
    pr.ka = KeyOf(pr.a);
    pr.kb = KeyOf(pr.b);
    if (pr.kb < pr.ka) {
      std::swap(pr.a, pr.b);
      std::swap(pr.ka, pr.kb);
      pr.aIsBody0 = false;
    }
    if (!inside && !WasTouching(pr.ka, pr.kb)) continue;
    pr.trigger = c0->isTrigger() || c1->isTrigger();
    pr.manifold = i;
    m_Current.push_back(pr);
  }
  auto less = [](const Pair& x, const Pair& y) { return x.ka < y.ka || (x.ka == y.ka && x.kb < y.kb); };
  std::sort(m_Current.begin(), m_Current.end(), less);
  m_Current.erase(std::unique(m_Current.begin(), m_Current.end(),
                              [](const Pair& x, const Pair& y) { return x.ka == y.ka && x.kb == y.kb; }),
                  m_Current.end());

  m_Events.clear();
  size_t i = 0, j = 0;
  while (i < m_Touching.size() || j < m_Current.size()) {
    bool takePrev = j == m_Current.size() || (i < m_Touching.size() && less(m_Touching[i], m_Current[j]));
    bool takeCur = i == m_Touching.size() || (j < m_Current.size() && less(m_Current[j], m_Touching[i]));
    if (!takePrev && !takeCur) {  // in both: still touching, nothing to say
      ++i;
      ++j;
      continue;
    }
    if (takePrev) {
      const Pair& pr = m_Touching[i++];
      if (!pr.trigger) continue;  // there is no collision-exit moment
      Event& e = m_Events.emplace_back();
      e.kind = Event::TriggerExit;
      e.a = pr.a;
      e.b = pr.b;
      continue;
    }
    const Pair& pr = m_Current[j++];
    Event& e = m_Events.emplace_back();
    e.kind = pr.trigger ? Event::TriggerEnter : Event::CollisionEnter;
    e.a = pr.a;
    e.b = pr.b;
    if (pr.trigger) continue;
    btPersistentManifold* m = d.getManifoldByIndexInternal(pr.manifold);
    auto* ca = static_cast<Collider*>(ObjectRegistry::Resolve(pr.a));
    auto* cb = static_cast<Collider*>(ObjectRegistry::Resolve(pr.b));
    // Dynamic bodies as they came in (the solver has already stopped them); kinematic
    // ones at the speed Bullet derived from their move.
    auto velocity = [](const Collider* c) {
      const Rigidbody* rb = c ? c->m_Run->body : nullptr;
      if (!rb) return Vector3(0);
      return rb->m_IsKinematic ? rb->velocity() : rb->m_Run->preStepVelocity;
    };
    e.velocityA = velocity(ca);
    e.velocityB = velocity(cb);
    e.motionA = MotionSinceContact(ca);
    e.motionB = MotionSinceContact(cb);
    e.contactCount = std::min(m->getNumContacts(), 4);
    for (int k = 0; k < e.contactCount; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // Bullet's normal points from body 1 toward body 0.
      if (pr.aIsBody0) {
        e.pointOnA[k] = ToGlm(p.getPositionWorldOnA());
        e.pointOnB[k] = ToGlm(p.getPositionWorldOnB());
        e.normalOnB[k] = ToGlm(p.m_normalWorldOnB);
      } else {
        e.pointOnA[k] = ToGlm(p.getPositionWorldOnB());
        e.pointOnB[k] = ToGlm(p.getPositionWorldOnA());
        e.normalOnB[k] = -ToGlm(p.m_normalWorldOnB);
      }
      e.distance[k] = p.getDistance();
    }
  }
  m_Touching.swap(m_Current);
}

// ---- delivery ----

bool PhysicsWorld::Gone(const Collider* c) {
  if (!c || !c->isActiveAndEnabled()) return true;
  for (Transform* t = c->transform(); t; t = t->parent())
    if (t->gameObject()->isMarkedForDestroy()) return true;
  return false;
}

void PhysicsWorld::DeliverEvents() {
  for (size_t i = 0; i < m_Events.size(); ++i) {
    // A copy: a moment that adds volumes grows the event list (ReserveForVolumes), which may
    // move it while this event is being delivered.
    const Event e = m_Events[i];
    for (int side = 0; side < 2; ++side) {
      bool toA = side == 0;
      ObjectId self = toA ? e.a : e.b, other = toA ? e.b : e.a;
      auto* receiver = static_cast<Collider*>(ObjectRegistry::Resolve(self));
      auto* partner = static_cast<Collider*>(ObjectRegistry::Resolve(other));
      if (Gone(receiver) || Gone(partner)) break;
      GameObject* go = receiver->gameObject();
      Rigidbody* rb = receiver->m_Run->body;
      GameObject* bodyObject = rb && rb->gameObject() != go ? rb->gameObject() : nullptr;
      ObjectId bodyObjectId = bodyObject ? bodyObject->id() : ObjectId{};
      DeliverToObject(go, e, toA, self, other);
      // The body's object hears about its volumes too (a volume on a child object).
      if (bodyObject) {
        auto* bo = static_cast<GameObject*>(ObjectRegistry::Resolve(bodyObjectId));
        receiver = static_cast<Collider*>(ObjectRegistry::Resolve(self));
        partner = static_cast<Collider*>(ObjectRegistry::Resolve(other));
        if (bo && !Gone(receiver) && !Gone(partner)) DeliverToObject(bo, e, toA, self, other);
      }
    }
  }
}

void PhysicsWorld::DeliverToObject(GameObject* go, const Event& e, bool toA, ObjectId receiverId, ObjectId otherId) {
  const ObjectId goId = go->id();
  for (size_t i = 0;; ++i) {
    // Every moment may destroy things at once (DestroyImmediate): re-read before each call.
    if (!ObjectRegistry::Resolve(goId) || i >= go->componentCount()) return;
    Component* comp = go->componentAt(i);
    if (!comp->isBehaviour()) continue;
    auto* beh = static_cast<Behaviour*>(comp);
    if (!beh->isActiveAndEnabled()) continue;
    auto* self = static_cast<Collider*>(ObjectRegistry::Resolve(receiverId));
    auto* other = static_cast<Collider*>(ObjectRegistry::Resolve(otherId));
    if (!self || !other) return;
    switch (e.kind) {
      case Event::TriggerEnter: beh->OnTriggerEnter(other); break;
      case Event::TriggerExit: beh->OnTriggerExit(other); break;
      case Event::CollisionEnter: {
        Collision col;
        col.collider = other;
        col.gameObject = other->gameObject();
        col.transform = other->transform();
        col.rigidbody = other->attachedRigidbody();
        Vector3 vSelf = toA ? e.velocityA : e.velocityB, vOther = toA ? e.velocityB : e.velocityA;
        col.relativeVelocity = vOther - vSelf;
        col.otherMotionSinceContact = toA ? e.motionB : e.motionA;
        col.contactCount = e.contactCount;
        for (int k = 0; k < e.contactCount; ++k) {
          ContactPoint& cp = col.contacts[static_cast<size_t>(k)];
          cp.point = toA ? e.pointOnB[k] : e.pointOnA[k];
          cp.normal = toA ? e.normalOnB[k] : -e.normalOnB[k];
          cp.separation = e.distance[k];
          cp.thisCollider = self;
          cp.otherCollider = other;
        }
        beh->OnCollisionEnter(col);
        break;
      }
    }
  }
}

}  // namespace engine
