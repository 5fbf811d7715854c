#include "platform/physics/detail/PhysicsWorld.h"

// Sections: Bullet set-up, settings, the step. The rest of the world lives in
// PhysicsWorldBodies.cpp (volumes, bodies, compound bodies, sync), PhysicsWorldBroadphase.cpp
// (pair filters and searches, moved static volumes, capacity), PhysicsWorldContacts.cpp
// (contacts and their delivery) and PhysicsWorldQueries.cpp (ray casts, overlap tests); its
// reaches into Bullet's internals are in BulletInternals.h.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/app/Debug.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletAllocator.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/BulletWorld.h"

namespace engine {

using namespace bullet;

// ---- Bullet set-up ----

PhysicsWorld::PhysicsWorld() : m_Bt((BulletAllocator::Install(), std::make_unique<BulletWorld>())) {
  for (uint32_t& m : m_LayerCollisionMask) m = ~0u;
  // Convex pairs build a whole contact patch in one step (a few perturbed GJK runs), so a
  // flat piece lands flat instead of rocking on one point.
  m_Bt->config.setConvexConvexMultipointIterations();
  m_Bt->pairs()->setOverlapFilterCallback(&m_Bt->filter);
  // Static volumes sleep in Bullet and are re-boxed only when their Transform moves.
  m_Bt->world.setForceUpdateAllAabbs(false);
  m_Bt->world.setGravity(ToBt(m_Gravity));
  m_Bt->sphereQuery.setCollisionShape(&m_Bt->querySphere);
  m_Bt->boxQuery.setCollisionShape(&m_Bt->queryBox);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first (the engine destroys objects before its systems); any
  // still here are cut loose so they never call back into a dead world.
  btCollisionObjectArray& objs = m_Bt->world.getCollisionObjectArray();
  for (int i = objs.size() - 1; i >= 0; --i) {
    btCollisionObject* o = objs[i];
    if (o->getUserIndex() == kUserCollider) {
      auto* c = static_cast<Collider*>(o->getUserPointer());
      c->m_Run->objectInWorld = false;
      c->m_Run->world = nullptr;
    }
    m_Bt->world.removeCollisionObject(o);
  }
  for (Collider* c : m_Active) {
    c->m_Run->world = nullptr;
    c->m_Run->activeIndex = -1;
    c->m_Run->role = Collider::Role::None;
    c->m_Run->body = nullptr;
  }
  for (Rigidbody* rb : m_Bodies) {
    while (rb->m_Run->compound->getNumChildShapes() > 0)
      rb->m_Run->compound->removeChildShapeByIndex(rb->m_Run->compound->getNumChildShapes() - 1);
    rb->m_Run->colliders.clear();
    rb->m_Run->world = nullptr;
    rb->m_Run->bodyIndex = -1;
  }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
  if (!obj) return nullptr;
  switch (obj->getUserIndex()) {
    case kUserCollider: return static_cast<Collider*>(obj->getUserPointer());
    case kUserRigidbody: {
      auto* cs = static_cast<const btCompoundShape*>(obj->getCollisionShape());
      int n = cs->getNumChildShapes();
      if (n == 0) return nullptr;
      if (childIndex < 0 || childIndex >= n) childIndex = 0;
      return static_cast<Collider*>(cs->getChildShape(childIndex)->getUserPointer());
    }
    default: return nullptr;
  }
}

// ---- settings ----

void PhysicsWorld::setGravity(const Vector3& g) {
  m_Gravity = g;
  m_Bt->world.setGravity(ToBt(g));
  // Bullet only re-aims awake bodies; sleeping ones wake to feel the change.
  for (Rigidbody* rb : m_Bodies) {
    if (rb->m_IsKinematic || !rb->m_UseGravity) continue;
    rb->m_Run->body->setGravity(ToBt(g));
    rb->m_Run->body->activate(true);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Debug::LogError("IgnoreLayerCollision: layers must be within 0..31");
    return;
  }
  uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
  if (ignore) {
    m_LayerCollisionMask[layer1] &= ~b2;
    m_LayerCollisionMask[layer2] &= ~b1;
  } else {
    m_LayerCollisionMask[layer1] |= b2;
    m_LayerCollisionMask[layer2] |= b1;
  }
  m_LayerMatrixDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (m_LayerCollisionMask[layer1] & (1u << layer2)) == 0;
}

// ---- the step ----

void PhysicsWorld::FixedStep(float dt) {
  SyncAll(true);
  for (Rigidbody* rb : m_Bodies) {
    const btRigidBody* b = rb->m_Run->body;
    rb->m_Run->preStepVelocity = ToGlm(b->getLinearVelocity());
    rb->m_Run->preStepPosition = ToGlm(b->getWorldTransform().getOrigin());
    rb->m_Run->preStepRotation = ToGlm(b->getWorldTransform().getRotation());
  }
  m_Bt->world.stepSimulation(dt, 0);
  m_Bt->internals.MaybeRebuildTrees();
  WriteBack();
  CollectContacts();
  DeliverEvents();
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* rb : m_Bodies) {
    btRigidBody* b = rb->m_Run->body;
    rb->RecordMotion();
    bool dynamicMoved = !rb->m_IsKinematic && b->isActive();
    if (!dynamicMoved && !rb->m_Run->writeBack) continue;
    rb->m_Run->writeBack = false;
    const btTransform& w = b->getWorldTransform();
    Quaternion rot = ToGlm(w.getRotation());
    Transform* t = rb->transform();
    t->SetPositionAndRotation(ToGlm(w.getOrigin()) - rot * rb->m_Run->centerOfMass, rot);
    rb->m_Run->syncedChange = t->changeCount();
    // Solid volumes ride along unchanged in the body's frame; triggers are re-placed at the
    // next sync.
    for (Collider* c : rb->m_Run->colliders)
      if (c->m_Run->role == Collider::Role::BodyChild) c->m_Run->syncedChange = c->m_Run->transform->changeCount();
  }
}

}  // namespace engine
