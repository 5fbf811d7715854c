#include "platform/physics/detail/PhysicsWorld.h"

// Keeping Bullet in step with the engine's objects. Sections: volumes (their roles: static,
// a trigger moving with a body, a solid part of a body), bodies, compound bodies, sync.

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/BulletWorld.h"

namespace engine {

using namespace bullet;

namespace {
constexpr float kFriction = 0.6f;
}  // namespace

// ---- volumes ----

void PhysicsWorld::ColliderEnabled(Collider* c) {
  // activeIndex is the volume's slot in m_Active and -1 outside it, so it doubles as the
  // membership test; a repeated enable must not list the volume twice.
  if (c->m_Run->activeIndex >= 0) return;
  c->m_Run->world = this;
  c->m_Run->transform = c->transform();
  c->m_Run->activeIndex = static_cast<int32_t>(m_Active.size());
  m_Active.push_back(c);
  Attach(c, FindBody(c));
}

void PhysicsWorld::ColliderDisabled(Collider* c) {
  if (c->m_Run->activeIndex < 0) return;
  Detach(c);
  size_t i = static_cast<size_t>(c->m_Run->activeIndex);
  // Swap-remove: the last volume fills the hole and learns its new slot. With four volumes,
  // removing slot 1 moves slot 3 there. If c is itself the last, it briefly gets its own slot
  // back, so the -1 has to be written afterwards.
  m_Active[i] = m_Active.back();
  m_Active[i]->m_Run->activeIndex = static_cast<int32_t>(i);
  m_Active.pop_back();
  c->m_Run->activeIndex = -1;
  // A standalone object stays in Bullet with its filter off, so the world pointer is kept until
  // that object is removed.
  if (!c->m_Run->objectInWorld) c->m_Run->world = nullptr;
}

void PhysicsWorld::ColliderDestroyed(Collider* c) {
  ColliderDisabled(c);
  // Needed even when the volume was disabled earlier: ColliderDisabled then returns at once, but
  // the parked object is still in the Bullet world.
  RemoveStandalone(c);
  c->m_Run->world = nullptr;
}

void PhysicsWorld::ColliderSettingsChanged(Collider* c) {
  if (c->m_Run->activeIndex < 0) return;
  Detach(c);
  Attach(c, FindBody(c));
}

// The search starts at the volume's own object, so the nearest body wins. A body with bodyIndex -1
// is passed over, which lets volumes join one further up while it is disabled.
Rigidbody* PhysicsWorld::FindBody(const Collider* c) const {
  for (Transform* t = c->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (size_t i = 0; i < go->componentCount(); ++i) {
      auto* rb = dynamic_cast<Rigidbody*>(go->componentAt(i));
      if (rb && rb->m_Run->world == this && rb->m_Run->bodyIndex >= 0) return rb;
    }
  }
  return nullptr;
}

// Expects a volume without a role: c is appended to the body's list unchecked, so attaching twice
// without a Detach would count its mass twice.
void PhysicsWorld::Attach(Collider* c, Rigidbody* rb) {
  Transform* t = c->m_Run->transform;
  Vector3 scale = glm::abs(t->lossyScale());
  // Holds the replaced shape until the end of the method, because the object or compound may point
  // at it until the new one is set.
  btCollisionShape* retired = nullptr;
  if (c->m_Run->shapeDirty || !c->m_Run->shape || scale != c->m_Run->syncedScale) c->RefreshShape(scale, retired);
  int layer = c->gameObject()->layer();
  c->m_Run->syncedChange = t->changeCount();
  c->m_Run->syncedLayer = layer;
  c->m_Run->body = rb;
  if (rb) rb->m_Run->colliders.push_back(c);

  if (rb && !c->isTrigger()) {
    // The body's compound carries the shape; the volume's own object leaves the world.
    RemoveStandalone(c);
    // The role must be set before the rebuild, which takes in only volumes marked BodyChild.
    c->m_Run->role = Collider::Role::BodyChild;
    RebuildCompound(rb);
  } else {
    c->m_Run->role = rb ? Collider::Role::BodyTrigger : Collider::Role::Static;
    // Made on first need and then reused, so a volume that changes role or is enabled again keeps
    // the same Bullet object.
    if (!c->m_Run->object) {
      c->m_Run->object = new btCollisionObject();
      c->m_Run->object->setUserPointer(c);
      c->m_Run->object->setUserIndex(kUserCollider);
      c->m_Run->object->setFriction(kFriction);
    }
    btCollisionObject* obj = c->m_Run->object;
    obj->setCollisionShape(c->m_Run->shape);
    // A reused object may carry flags from its previous role, so all three are cleared before the
    // new ones are chosen.
    int flags = obj->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                             btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A trigger moving with a body is kinematic to Bullet: placed by its Transform.
    flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // With forced box updates off, Bullet refreshes only active objects: a body's trigger must
    // never sleep, while a static volume can. The forced call is needed because the ordinary
    // setter refuses to leave DISABLE_DEACTIVATION.
    obj->forceActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    PlaceStandalone(c);
    if (!c->m_Run->objectInWorld) {
      m_Bt->world.addCollisionObject(obj, LayerBit(layer), static_cast<int>(m_LayerCollisionMask[layer & 31]));
      c->m_Run->objectInWorld = true;
      ReserveForVolumes();
      UpdateAabb(obj);
      m_Bt->internals.CountInsertedLeaf();
    } else {
      // The object was parked by an earlier Detach: its filter comes back first, then its box, and
      // only then can the pair search find the right neighbours.
      SetFilter(obj, layer, true);
      UpdateAabb(obj);
      RefreshPairs(obj);
    }
  }
  delete retired;
}

void PhysicsWorld::Detach(Collider* c) {
  // Role and body are read before they are cleared, since the rest of the method depends on what
  // the volume used to be.
  Rigidbody* rb = c->m_Run->body;
  Collider::Role role = c->m_Run->role;
  c->m_Run->role = Collider::Role::None;
  c->m_Run->body = nullptr;
  if (rb) {
    auto& list = rb->m_Run->colliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  }
  if (role == Collider::Role::BodyChild) {
    if (rb) RebuildCompound(rb);
  } else if (role != Collider::Role::None && c->m_Run->objectInWorld) {
    SetFilter(c->m_Run->object, 0, false);  // stays in the broadphase, meets nothing
    // Bodies resting on it went to sleep there: with it gone they must fall (Bullet wakes a
    // body only when something it touches moves).
    btVector3 lo, hi;
    c->m_Run->object->getCollisionShape()->getAabb(c->m_Run->object->getWorldTransform(), lo, hi);
    // A sleeper's box can end just short of the surface it rests on. With the margin, a top at y =
    // 1.00 still reaches a body whose box starts at 1.04.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    lo -= margin;
    hi += margin;
    for (Rigidbody* other : m_Bodies) {
      if (!other->m_Run->body || other->m_Run->body->isActive()) continue;
      btVector3 blo, bhi;
      other->m_Run->body->getAabb(blo, bhi);
      if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) other->m_Run->body->activate(true);
    }
  }
}

// Takes the object out of the world without deleting it, so Attach can put it back later.
void PhysicsWorld::RemoveStandalone(Collider* c) {
  if (!c->m_Run->objectInWorld) return;
  m_Bt->world.removeCollisionObject(c->m_Run->object);
  c->m_Run->objectInWorld = false;
}

void PhysicsWorld::PlaceStandalone(Collider* c) {
  Transform* t = c->m_Run->transform;
  btTransform pose = ToBt(t->TransformPoint(c->shapeCenter()), t->rotation());
  c->m_Run->object->setWorldTransform(pose);
  c->m_Run->object->setInterpolationWorldTransform(pose);
}

// ---- bodies ----

void PhysicsWorld::RigidbodyEnabled(Rigidbody* rb) {
  if (rb->m_Run->bodyIndex >= 0) return;
  rb->EnsureBody();
  rb->m_Run->world = this;
  // Must be set before the volumes are gathered below: FindBody accepts only bodies with a valid
  // index.
  rb->m_Run->bodyIndex = static_cast<int32_t>(m_Bodies.size());
  m_Bodies.push_back(rb);
  Transform* t = rb->transform();
  rb->m_Run->syncedChange = t->changeCount();
  rb->m_Run->syncedLayer = rb->gameObject()->layer();
  ConfigureBody(rb, rb->m_Run->compound->getNumChildShapes());
  m_Bt->world.addRigidBody(rb->m_Run->body, 0, 0);  // RebuildCompound sets the real filter
  ReserveForVolumes();
  // Enabled volumes on this object and below now move with it.
  m_Scratch.clear();
  rb->gameObject()->GetComponentsInChildren<Collider>(m_Scratch);
  for (Collider* c : m_Scratch) {
    // Skips disabled volumes, those already attached here, and those with a nearer body: a child
    // object with its own registered Rigidbody keeps its volumes.
    if (c->m_Run->activeIndex < 0 || c->m_Run->world != this || c->m_Run->body == rb || FindBody(c) != rb) continue;
    Detach(c);
    Attach(c, rb);
  }
  // Attach rebuilds only for solid volumes, so this call also gives a body with triggers alone, or
  // nothing, its pose and filter.
  RebuildCompound(rb);
}

void PhysicsWorld::RigidbodyDisabled(Rigidbody* rb) {
  if (rb->m_Run->bodyIndex < 0) return;
  m_Scratch.clear();
  // Empties the body's list but keeps its volumes at hand. They can be attached again only once
  // the body is unregistered, or FindBody would return this same body.
  m_Scratch.swap(rb->m_Run->colliders);
  for (Collider* c : m_Scratch) {
    if (c->m_Run->role == Collider::Role::BodyTrigger && c->m_Run->objectInWorld) SetFilter(c->m_Run->object, 0, false);
    c->m_Run->role = Collider::Role::None;
    c->m_Run->body = nullptr;
  }
  while (rb->m_Run->compound->getNumChildShapes() > 0)
    rb->m_Run->compound->removeChildShapeByIndex(rb->m_Run->compound->getNumChildShapes() - 1);
  m_Bt->world.removeRigidBody(rb->m_Run->body);
  size_t i = static_cast<size_t>(rb->m_Run->bodyIndex);
  m_Bodies[i] = m_Bodies.back();
  m_Bodies[i]->m_Run->bodyIndex = static_cast<int32_t>(i);
  m_Bodies.pop_back();
  rb->m_Run->bodyIndex = -1;
  rb->m_Run->world = nullptr;
  // Volumes that stay enabled become static or join a body further up. Those whose object
  // is being deactivated are left alone: their own OnDisable follows.
  for (Collider* c : m_Scratch)
    if (c->m_Run->activeIndex >= 0 && c->enabled() && c->gameObject()->activeInHierarchy()) Attach(c, FindBody(c));
  m_Scratch.clear();
}

void PhysicsWorld::RigidbodyDestroyed(Rigidbody* rb) { RigidbodyDisabled(rb); }

void PhysicsWorld::RigidbodySettingsChanged(Rigidbody* rb, bool typeChanged) {
  // An unregistered body needs no update now, because RigidbodyEnabled configures it from its
  // current settings.
  if (rb->m_Run->bodyIndex < 0) return;
  if (typeChanged) {
    // Bullet sorts bodies into static, kinematic and dynamic lists when they are added.
    m_Bt->world.removeRigidBody(rb->m_Run->body);
    ConfigureBody(rb, rb->m_Run->compound->getNumChildShapes());
    m_Bt->world.addRigidBody(rb->m_Run->body, 0, 0);
    // Triggers moving with it keep their role; the body's own pairs are found again.
  }
  RebuildCompound(rb);
}

void PhysicsWorld::ConfigureBody(Rigidbody* rb, int solids) {
  btRigidBody* b = rb->m_Run->body;
  btVector3 inertia(0, 0, 0);
  // Read before setMassProps(0) adds the static bit, so writing these flags back afterwards drops
  // it again.
  int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb->m_IsKinematic) {
    b->setMassProps(0, inertia);  // sets the static flag, which a kinematic body must not carry
    b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->forceActivationState(DISABLE_DEACTIVATION);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // Needs the compound already filled. Without solids the inertia stays zero, which Bullet
    // treats as a body that torque cannot turn.
    if (solids > 0) rb->m_Run->compound->calculateLocalInertia(rb->m_Mass, inertia);
    b->setCollisionFlags(flags);
    b->setMassProps(rb->m_Mass, inertia);
    // A body that was kinematic would otherwise stay barred from sleeping after becoming dynamic.
    if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
  }
  b->updateInertiaTensor();
  // Drag d per second: v *= e^(-d t), which is Bullet's (1 - damping)^t.
  b->setDamping(1.0f - std::exp(-rb->m_Drag), 1.0f - std::exp(-rb->m_AngularDrag));
  // A factor of 0 cancels motion along that axis: freezing only position Y gives a linear factor
  // of (1, 0, 1).
  int k = rb->m_Constraints;
  b->setLinearFactor(btVector3((k & kFreezePositionX) ? 0 : 1, (k & kFreezePositionY) ? 0 : 1, (k & kFreezePositionZ) ? 0 : 1));
  b->setAngularFactor(btVector3((k & kFreezeRotationX) ? 0 : 1, (k & kFreezeRotationY) ? 0 : 1, (k & kFreezeRotationZ) ? 0 : 1));
  // The flag stops Bullet from overwriting the body's gravity when the world's changes or the body
  // is added. setGravity stores a force scaled by mass, so it has to follow setMassProps.
  if (rb->m_UseGravity) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(ToBt(m_Gravity));
  } else {
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
}

// ---- compound bodies ----

void PhysicsWorld::RebuildCompound(Rigidbody* rb) {
  // The compound is emptied and refilled even for one changed volume, because each child's offset
  // is measured from the centre of mass, which may have shifted.
  btCompoundShape* cs = rb->m_Run->compound;
  while (cs->getNumChildShapes() > 0) cs->removeChildShapeByIndex(cs->getNumChildShapes() - 1);
  Transform* t = rb->transform();
  Vector3 bodyPos = t->position();
  Quaternion bodyRot = t->rotation();
  Quaternion inv = glm::conjugate(bodyRot);

  // Centre of mass: the volume-weighted middle of the solid volumes, in the body's frame.
  Vector3 com(0);
  // Volumes of 1 and 3 centred at x = 0 and x = 4 give (0 + 12) / 4 = 3. The tiny floor on each
  // volume keeps the total above zero for flattened shapes.
  float total = 0;
  for (Collider* c : rb->m_Run->colliders) {
    if (c->m_Run->role != Collider::Role::BodyChild) continue;
    Transform* ct = c->m_Run->transform;
    float v = std::max(c->ApproximateVolume(glm::abs(ct->lossyScale())), 1e-9f);
    com += v * (inv * (ct->TransformPoint(c->massCenter()) - bodyPos));
    total += v;
  }
  com = total > 0 ? com / total : Vector3(0);
  int solids = 0;
  for (Collider* c : rb->m_Run->colliders) {
    if (c->m_Run->role != Collider::Role::BodyChild) continue;
    Transform* ct = c->m_Run->transform;
    // Stored relative to the body's origin, not the centre of mass, so SyncCollider can compare it
    // directly; only the child transform subtracts com.
    c->m_Run->bodyLocalPosition = inv * (ct->TransformPoint(c->shapeCenter()) - bodyPos);
    c->m_Run->bodyLocalRotation = inv * ct->rotation();
    cs->addChildShape(ToBt(c->m_Run->bodyLocalPosition - com, c->m_Run->bodyLocalRotation), c->m_Run->shape);
    ++solids;
  }
  // Adding children only grows the compound's box, so it is recomputed to let it shrink after a
  // volume has left.
  cs->recalculateLocalAabb();
  rb->m_Run->centerOfMass = com;
  btRigidBody* b = rb->m_Run->body;
  b->setCollisionShape(cs);
  ConfigureBody(rb, solids);
  // Bullet places a body by its centre of mass. A body at (0, 2, 0) turned 90 degrees about Y with
  // com (1, 0, 0) is placed at (0, 2, -1); WriteBack subtracts the same offset.
  btTransform pose = ToBt(bodyPos + bodyRot * com, bodyRot);
  b->setWorldTransform(pose);
  // Both poses are equal, so a shifted centre of mass is not mistaken for a kinematic body's
  // motion.
  b->setInterpolationWorldTransform(pose);
  rb->m_Run->syncedChange = t->changeCount();
  if (rb->m_Run->bodyIndex >= 0) {
    int layer = rb->gameObject()->layer();
    rb->m_Run->syncedLayer = layer;
    // A body without solid volumes meets nothing. The filter and box are both updated before the
    // pair search that relies on them.
    SetFilter(b, layer, solids > 0);
    m_Bt->world.updateSingleAabb(b);
    RefreshPairs(b);
  }
}

// ---- sync ----

void PhysicsWorld::SyncAll(bool applyMoves) {
  // A query between steps costs nothing here when no transform moved and no shape changed
  // (layer changes need no sync for queries: they read each volume's current layer).
  const uint64_t global = Transform::globalChangeCount();
  // A fixed step never leaves here, because a pending move target changes no Transform count.
  if (!applyMoves && global == m_SyncedGlobalChange && !m_ShapesDirty && !m_LayerMatrixDirty) return;
  m_SyncedGlobalChange = global;
  m_ShapesDirty = false;
  if (m_LayerMatrixDirty) ApplyLayerMatrix();
  // Bodies first: their placement is the frame their solid volumes are measured in.
  for (size_t i = 0; i < m_Bodies.size(); ++i) SyncBody(m_Bodies[i], applyMoves);
  for (size_t i = 0; i < m_Active.size(); ++i) {
    Collider* c = m_Active[i];
    if (c->m_Run->transform->changeCount() == c->m_Run->syncedChange && !c->m_Run->shapeDirty &&
        c->gameObject()->layer() == c->m_Run->syncedLayer)
      continue;
    SyncCollider(c);
  }
  // Queued boxes are applied before the movers search, so they look for neighbours at the new
  // positions.
  m_Bt->internals.FlushStaticMoves();
  if (m_StaticsMoved) SearchAroundMovers();
}

void PhysicsWorld::SyncCollider(Collider* c) {
  Transform* t = c->m_Run->transform;
  int layer = c->gameObject()->layer();
  bool layerChanged = layer != c->m_Run->syncedLayer;
  c->m_Run->syncedChange = t->changeCount();
  c->m_Run->syncedLayer = layer;
  Vector3 scale = glm::abs(t->lossyScale());
  bool reshape = c->m_Run->shapeDirty || scale != c->m_Run->syncedScale;
  btCollisionShape* retired = nullptr;

  switch (c->m_Run->role) {
    case Collider::Role::None: return;
    case Collider::Role::Static:
    case Collider::Role::BodyTrigger: {
      btCollisionObject* obj = c->m_Run->object;
      if (reshape) {
        if (c->RefreshShape(scale, retired)) obj->setCollisionShape(c->m_Run->shape);
      }
      if (layerChanged) SetFilter(obj, layer, true);
      PlaceStandalone(c);
      // A plain move can wait for the shared refit, but a new shape or layer searches for pairs
      // right below and needs its box current.
      UpdateAabb(obj, /*deferTree=*/!(reshape || layerChanged));
      // A reshaped volume's cached contact points describe the old shape.
      if (reshape || layerChanged) RefreshPairs(obj);
      delete retired;
      return;
    }
    case Collider::Role::BodyChild: {
      Rigidbody* rb = c->m_Run->body;
      if (reshape) c->RefreshShape(scale, retired);
      Transform* bt = rb->transform();
      Quaternion inv = glm::conjugate(bt->rotation());
      // Measured in the body's frame, so a volume carried along by its body shows no change and
      // causes no rebuild.
      Vector3 localPos = inv * (t->TransformPoint(c->shapeCenter()) - bt->position());
      Quaternion localRot = inv * t->rotation();
      // The absolute value is taken because q and -q are the same rotation. The dot product is the
      // cosine of half the angle, so the limit is about 0.0028 radians, or 0.16 degrees.
      bool moved = glm::length(localPos - c->m_Run->bodyLocalPosition) > 1e-5f ||
                   std::abs(glm::dot(localRot, c->m_Run->bodyLocalRotation)) < 1.0f - 1e-6f;
      // A layer change alone needs nothing here: a solid part is filtered by its body's layer.
      if (reshape || moved) RebuildCompound(rb);
      delete retired;
      return;
    }
  }
}

void PhysicsWorld::SyncBody(Rigidbody* rb, bool applyMoves) {
  Transform* t = rb->transform();
  btRigidBody* b = rb->m_Run->body;
  int layer = rb->gameObject()->layer();
  if (layer != rb->m_Run->syncedLayer) {
    rb->m_Run->syncedLayer = layer;
    SetFilter(b, layer, rb->m_Run->compound->getNumChildShapes() > 0);
    RefreshPairs(b);
  }
  bool move = applyMoves && rb->m_Run->hasMovePosition;
  if (t->changeCount() == rb->m_Run->syncedChange && !move) return;
  Vector3 pos = t->position();
  const Quaternion rot = t->rotation();
  if (move) {
    pos = rb->m_Run->movePosition;
    rb->m_Run->hasMovePosition = false;
    rb->m_Run->writeBack = true;
  }
  btTransform pose = ToBt(pos + rot * rb->m_Run->centerOfMass, rot);
  // A kinematic body keeps its last step's pose as the interpolation start: Bullet turns
  // the difference into the velocity it pushes dynamic bodies with.
  b->setWorldTransform(pose);
  if (!rb->m_IsKinematic) {
    b->setInterpolationWorldTransform(pose);
    b->activate(true);
  }
  rb->m_Run->syncedChange = t->changeCount();
  m_Bt->world.updateSingleAabb(b);
}

}  // namespace engine
