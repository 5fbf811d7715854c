#include "platform/physics/detail/PhysicsWorld.h"

// Broadphase upkeep: which pairs Bullet tracks (layer filters, pair searches after a change
// of kind, layer or shape), static volumes moved in place and the moving objects looking
// around them, and the capacity grown as volumes join. Sections: filters and pair
// searches, capacity, moved static volumes, the layer matrix.

#include <btBulletCollisionCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletWorld.h"

namespace engine {

using namespace bullet;

// ---- filters and pair searches ----

void PhysicsWorld::SetFilter(btCollisionObject* obj, int layer, bool on) {
  btBroadphaseProxy* p = obj->getBroadphaseHandle();
  if (!p) return;
  p->m_collisionFilterGroup = on ? LayerBit(layer) : 0;
  p->m_collisionFilterMask = on ? static_cast<int>(m_LayerCollisionMask[layer & 31]) : 0;
  if (!on) m_Bt->pairs()->removeOverlappingPairsContainingProxy(p, &m_Bt->dispatcher);
}

void PhysicsWorld::RefreshPairs(btCollisionObject* obj) {
  // Drops the object's pairs (and their contact caches) and searches its neighbours again:
  // needed when its kind, layer or shape changed, since Bullet filters pairs only when
  // they are first found.
  btBroadphaseProxy* p = obj->getBroadphaseHandle();
  if (!p) return;
  m_Bt->pairs()->removeOverlappingPairsContainingProxy(p, &m_Bt->dispatcher);
  if (p->m_collisionFilterGroup != 0) SearchPairs(obj);
}

void PhysicsWorld::SearchPairs(btCollisionObject* obj) { m_Bt->internals.SearchPairs(obj, m_Bt->pairs()); }

// ---- capacity ----

void PhysicsWorld::ReserveForVolumes() {
  const size_t volumes = static_cast<size_t>(m_Bt->world.getNumCollisionObjects());
  m_Bt->internals.Reserve(volumes);
  // Contact lists: one pair per volume is the common worst case (a runner among pickups);
  // a step with more pairs than that still grows them.
  for (std::vector<Pair>* v : {&m_Touching, &m_Current})
    if (v->capacity() < volumes) v->reserve(volumes * 2);
  if (m_Events.capacity() < 2 * volumes) m_Events.reserve(volumes * 4);
}

// ---- moved static volumes ----

void PhysicsWorld::UpdateAabb(btCollisionObject* obj, bool deferTree) {
  if (!obj->isStaticObject()) {
    m_Bt->world.updateSingleAabb(obj);
    return;
  }
  // Static volumes are re-boxed in place; the moving objects search around themselves
  // after the sync (SearchAroundMovers).
  if (!m_Bt->internals.QueueStaticMove(obj)) return;
  m_StaticsMoved = true;
  if (!deferTree) m_Bt->internals.FlushStaticMoves();
}

void PhysicsWorld::SearchAroundMovers() {
  // Static volumes moved without searching: every moving object looks around itself.
  m_StaticsMoved = false;
  for (Rigidbody* rb : m_Bodies) {
    if (rb->m_Run->body->getBroadphaseHandle()->m_collisionFilterGroup != 0) SearchPairs(rb->m_Run->body);
    for (Collider* c : rb->m_Run->colliders)
      if (c->m_Run->role == Collider::Role::BodyTrigger && c->m_Run->objectInWorld) SearchPairs(c->m_Run->object);
  }
}

// ---- the layer matrix ----

void PhysicsWorld::ApplyLayerMatrix() {
  // Re-mask every object, drop its pairs and let the broadphase find the allowed ones again.
  m_LayerMatrixDirty = false;
  btCollisionObjectArray& objs = m_Bt->world.getCollisionObjectArray();
  for (int i = 0; i < objs.size(); ++i) {
    btBroadphaseProxy* p = objs[i]->getBroadphaseHandle();
    if (!p || p->m_collisionFilterGroup == 0) continue;
    int layer = __builtin_ctz(static_cast<unsigned>(p->m_collisionFilterGroup));
    p->m_collisionFilterMask = static_cast<int>(m_LayerCollisionMask[layer]);
    m_Bt->pairs()->removeOverlappingPairsContainingProxy(p, &m_Bt->dispatcher);
  }
  for (int i = 0; i < objs.size(); ++i) {
    btBroadphaseProxy* p = objs[i]->getBroadphaseHandle();
    if (p && p->m_collisionFilterGroup != 0) SearchPairs(objs[i]);
  }
}

}  // namespace engine
