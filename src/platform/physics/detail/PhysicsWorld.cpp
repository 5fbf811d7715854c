#include "platform/physics/detail/PhysicsWorld.h"

// Sections: Bullet set-up, settings, broadphase upkeep (pair searches, static leaves moved
// in place, tree rebuilds), volumes, bodies, compound bodies, sync, the step, contacts,
// delivery, queries (overlap tests, ray casts).

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/detail/BulletAllocator.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using namespace bullet;

// ---- Bullet set-up ----

namespace {

constexpr float kFriction = 0.6f;
constexpr float kMaxRayLength = 1e6f;  // an "infinite" ray stops here (world units)
constexpr float kMinQuerySize = 1e-4f;

uint64_t KeyOf(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

int LayerBit(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }

// Which pairs Bullet tracks at all. Layers first (group = the object's layer bit, mask =
// the layers it meets; a disabled volume has both 0), then the kinds: two static volumes
// never meet, a trigger meets anything that moves, and two solid volumes meet only when
// one of them is dynamic (kinematic-against-static solids have nothing to report).
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->isStaticObject() && o1->isStaticObject()) return false;
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) return true;
    return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
  }
};

}  // namespace

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  // Query volumes, made once and reshaped per query.
  btSphereShape querySphere{1.0f};
  btBoxShape queryBox{btVector3(1, 1, 1)};
  btCollisionObject sphereQuery;
  btCollisionObject boxQuery;
  btNodeStack stack;  // reused by every tree walk (Bullet's own walks allocate one per call)

  btOverlappingPairCache* pairs() { return broadphase.getOverlappingPairCache(); }
};

PhysicsWorld::PhysicsWorld() : m_Bt((BulletAllocator::Install(), std::make_unique<Bullet>())) {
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

int PhysicsWorld::objectCount() const { return m_Bt->world.getNumCollisionObjects(); }

int PhysicsWorld::overlappingPairCount() const { return m_Bt->pairs()->getNumOverlappingPairs(); }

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

// ---- broadphase upkeep ----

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

namespace {

// Adds every pair the filter allows between one proxy and the leaves it overlaps.
struct PairSearch final : btDbvt::ICollide {
  btBroadphaseProxy* self;
  btOverlappingPairCache* cache;
  PairSearch(btBroadphaseProxy* p, btOverlappingPairCache* c) : self(p), cache(c) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
    if (other != self) cache->addOverlappingPair(self, other);
  }
};

}  // namespace

void PhysicsWorld::SearchPairs(btCollisionObject* obj) {
  auto* p = static_cast<btDbvtProxy*>(obj->getBroadphaseHandle());
  if (!p || !p->leaf) return;
  PairSearch search(p, m_Bt->pairs());
  btDbvtVolume volume = p->leaf->volume;
  for (btDbvt& tree : m_Bt->broadphase.m_sets) tree.collideTVNoStackAlloc(tree.m_root, volume, m_Bt->stack, search);
}

void PhysicsWorld::ReserveForVolumes() {
  // Every volume may move in one sync (the origin shift) and every leaf and inner node is
  // listed by a tree rebuild: those lists grow here, as volumes join, never in the frame
  // that moves them or rebuilds. A tree of n leaves has n - 1 inner nodes and a walk's
  // stack holds at most one entry per node.
  const size_t volumes = static_cast<size_t>(m_Bt->world.getNumCollisionObjects());
  if (m_MovedStatics.capacity() < volumes) m_MovedStatics.reserve(volumes * 2);
  if (m_TreeLeaves.capacity() < volumes) m_TreeLeaves.reserve(volumes * 2);
  if (m_TreeNodes.capacity() < volumes) m_TreeNodes.reserve(volumes * 2);
  if (static_cast<size_t>(m_Bt->stack.capacity()) < 2 * volumes) m_Bt->stack.reserve(static_cast<int>(4 * volumes));
  // Contact lists: one pair per volume is the common worst case (a runner among pickups);
  // a step with more pairs than that still grows them.
  for (std::vector<Pair>* v : {&m_Touching, &m_Current})
    if (v->capacity() < volumes) v->reserve(volumes * 2);
  if (m_Events.capacity() < 2 * volumes) m_Events.reserve(volumes * 4);
  // Bullet's own walk stacks (the tree-tree walk of a moved volume, the ray walk of the
  // frame thread, index 0) start at 128 entries and double while a walk runs deep. Sized
  // here to a doubling of 128 of at least twice the trees' nodes (two per volume), which
  // a ray walk never passes; a tree-tree walk could in theory, and would then grow it.
  int walk = btDbvt::DOUBLE_STACKSIZE;
  while (static_cast<size_t>(walk) < 4 * volumes + 8) walk *= 2;
  for (btDbvt& tree : m_Bt->broadphase.m_sets)
    if (tree.m_stkStack.capacity() < walk) tree.m_stkStack.reserve(walk);
  if (m_Bt->broadphase.m_rayTestStacks.size() > 0 && m_Bt->broadphase.m_rayTestStacks[0].capacity() < walk)
    m_Bt->broadphase.m_rayTestStacks[0].reserve(walk);
  // A re-insert needs a leaf and a parent node, and a tree caches one freed node only, so
  // handing a batch of new volumes to the tree of resting ones (a few steps after they
  // joined) may need fresh nodes beyond those freed with it: keep a few pooled.
  constexpr size_t kSpareTreeNodes = 8;
  BulletAllocator::ReserveAligned(sizeof(btDbvtNode), 16, kSpareTreeNodes);
}

void PhysicsWorld::UpdateAabb(btCollisionObject* obj, bool deferTree) {
  if (!obj->isStaticObject()) {
    m_Bt->world.updateSingleAabb(obj);
    return;
  }
  // A static volume's leaf is moved where it lies, in whichever of the broadphase's two
  // trees holds it: no pair search (static volumes only pair with moving ones, which search
  // again after the sync) and no hop between the trees (which allocates tree nodes).
  auto* p = static_cast<btDbvtProxy*>(obj->getBroadphaseHandle());
  if (!p || !p->leaf) return;
  btVector3 lo, hi;
  obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
  btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  p->m_aabbMin = lo - margin;
  p->m_aabbMax = hi + margin;
  m_StaticsMoved = true;
  m_MovedStatics.push_back(obj);
  if (!deferTree) FlushStaticMoves();
}

namespace {
// Recomputes the boxes of a tree's inner nodes from its leaves.
void Refit(btDbvtNode* n) {
  if (!n || n->isleaf()) return;
  Refit(n->childs[0]);
  Refit(n->childs[1]);
  Merge(n->childs[0]->volume, n->childs[1]->volume, n->volume);
}
}  // namespace

void PhysicsWorld::FlushStaticMoves() {
  const size_t n = m_MovedStatics.size();
  if (n == 0) return;
  btDbvtBroadphase& bp = m_Bt->broadphase;
  // Many at once (the track's origin shift moves every segment): set the leaves' boxes and
  // refit each tree in one pass, which keeps a uniform shift's tree exactly as good as it
  // was. A few: re-insert each leaf, which counts toward the next rebuild.
  const bool bulk = n >= 32;
  bool touched[2] = {false, false};
  for (btCollisionObject* obj : m_MovedStatics) {
    auto* p = static_cast<btDbvtProxy*>(obj->getBroadphaseHandle());
    if (!p || !p->leaf) continue;
    int set = p->stage == btDbvtBroadphase::STAGECOUNT ? btDbvtBroadphase::FIXED_SET : btDbvtBroadphase::DYNAMIC_SET;
    btDbvtVolume volume = btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax);
    if (bulk) {
      p->leaf->volume = volume;
      touched[set] = true;
    } else {
      bp.m_sets[set].update(p->leaf, volume);
      ++m_TreeChurn;
    }
  }
  for (int set = 0; set < 2; ++set)
    if (touched[set]) Refit(bp.m_sets[set].m_root);
  m_MovedStatics.clear();
  bp.m_needcleanup = true;  // let the broadphase drop pairs that no longer overlap
}

// ---- broadphase trees ----
// Leaves inserted or moved one by one in track order (along z) leave Bullet's trees deep
// and thin (500 leaves in track order: 169 levels instead of 12), which slows every walk.
// After heavy churn they are rebuilt top-down from their own nodes (no allocation). The
// rebuild waits two steps, until Bullet has moved new static leaves into its tree of
// resting objects.

void PhysicsWorld::MaybeRebuildTrees() {
  if (m_RebuildIn > 0 && --m_RebuildIn == 0) {
    RebuildTree(btDbvtBroadphase::DYNAMIC_SET);
    RebuildTree(btDbvtBroadphase::FIXED_SET);
    m_TreeChurn = 0;
  }
  if (m_RebuildIn == 0 && m_TreeChurn >= 16 &&
      m_TreeChurn * 8 >= m_Bt->broadphase.m_sets[btDbvtBroadphase::FIXED_SET].m_leaves)
    m_RebuildIn = 2;
}

void PhysicsWorld::RebuildTree(int set) {
  btDbvt& tree = m_Bt->broadphase.m_sets[set];
  if (tree.m_leaves < 3 || !tree.m_root) return;
  m_TreeLeaves.clear();
  m_TreeNodes.clear();
  btNodeStack& stack = m_Bt->stack;
  stack.resize(0);
  stack.push_back(tree.m_root);
  while (stack.size() > 0) {
    auto* n = const_cast<btDbvtNode*>(stack[stack.size() - 1]);
    stack.pop_back();
    if (n->isleaf()) {
      m_TreeLeaves.push_back(n);
    } else {
      m_TreeNodes.push_back(n);
      stack.push_back(n->childs[0]);
      stack.push_back(n->childs[1]);
    }
  }
  tree.m_root = BuildSubtree(0, m_TreeLeaves.size(), nullptr);
  tree.m_opath = 0;
}

btDbvtNode* PhysicsWorld::BuildSubtree(size_t begin, size_t end, btDbvtNode* parent) {
  if (end - begin == 1) {
    btDbvtNode* leaf = m_TreeLeaves[begin];
    leaf->parent = parent;
    return leaf;
  }
  // Split at the median along the axis where the leaves' centres spread most.
  btVector3 lo = m_TreeLeaves[begin]->volume.Center(), hi = lo;
  for (size_t i = begin + 1; i < end; ++i) {
    btVector3 c = m_TreeLeaves[i]->volume.Center();
    lo.setMin(c);
    hi.setMax(c);
  }
  const int axis = (hi - lo).maxAxis();
  const size_t mid = begin + (end - begin) / 2;
  std::nth_element(m_TreeLeaves.begin() + static_cast<std::ptrdiff_t>(begin),
                   m_TreeLeaves.begin() + static_cast<std::ptrdiff_t>(mid),
                   m_TreeLeaves.begin() + static_cast<std::ptrdiff_t>(end),
                   [axis](const btDbvtNode* a, const btDbvtNode* b) {
                     return a->volume.Center()[axis] < b->volume.Center()[axis];
                   });
  btDbvtNode* node = m_TreeNodes.back();  // a tree of n leaves has n - 1 inner nodes
  m_TreeNodes.pop_back();
  node->parent = parent;
  node->childs[0] = BuildSubtree(begin, mid, node);
  node->childs[1] = BuildSubtree(mid, end, node);
  Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
  return node;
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

// ---- volumes ----

void PhysicsWorld::ColliderEnabled(Collider* c) {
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
  m_Active[i] = m_Active.back();
  m_Active[i]->m_Run->activeIndex = static_cast<int32_t>(i);
  m_Active.pop_back();
  c->m_Run->activeIndex = -1;
  if (!c->m_Run->objectInWorld) c->m_Run->world = nullptr;
}

void PhysicsWorld::ColliderDestroyed(Collider* c) {
  ColliderDisabled(c);
  RemoveStandalone(c);
  c->m_Run->world = nullptr;
}

void PhysicsWorld::ColliderSettingsChanged(Collider* c) {
  if (c->m_Run->activeIndex < 0) return;
  Detach(c);
  Attach(c, FindBody(c));
}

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

void PhysicsWorld::Attach(Collider* c, Rigidbody* rb) {
  Transform* t = c->m_Run->transform;
  Vector3 scale = glm::abs(t->lossyScale());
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
    c->m_Run->role = Collider::Role::BodyChild;
    RebuildCompound(rb);
  } else {
    c->m_Run->role = rb ? Collider::Role::BodyTrigger : Collider::Role::Static;
    if (!c->m_Run->object) {
      c->m_Run->object = new btCollisionObject();
      c->m_Run->object->setUserPointer(c);
      c->m_Run->object->setUserIndex(kUserCollider);
      c->m_Run->object->setFriction(kFriction);
    }
    btCollisionObject* obj = c->m_Run->object;
    obj->setCollisionShape(c->m_Run->shape);
    int flags = obj->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                             btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A trigger moving with a body is kinematic to Bullet: placed by its Transform.
    flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->forceActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    PlaceStandalone(c);
    if (!c->m_Run->objectInWorld) {
      m_Bt->world.addCollisionObject(obj, LayerBit(layer), static_cast<int>(m_LayerCollisionMask[layer & 31]));
      c->m_Run->objectInWorld = true;
      ReserveForVolumes();
      UpdateAabb(obj);
      ++m_TreeChurn;  // Bullet inserted the leaf one by one
    } else {
      SetFilter(obj, layer, true);
      UpdateAabb(obj);
      RefreshPairs(obj);
    }
  }
  delete retired;
}

void PhysicsWorld::Detach(Collider* c) {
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
  }
}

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
    if (c->m_Run->activeIndex < 0 || c->m_Run->world != this || c->m_Run->body == rb || FindBody(c) != rb) continue;
    Detach(c);
    Attach(c, rb);
  }
  RebuildCompound(rb);
}

void PhysicsWorld::RigidbodyDisabled(Rigidbody* rb) {
  if (rb->m_Run->bodyIndex < 0) return;
  m_Scratch.clear();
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
  int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb->m_IsKinematic) {
    b->setMassProps(0, inertia);  // sets the static flag, which a kinematic body must not carry
    b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->forceActivationState(DISABLE_DEACTIVATION);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    if (solids > 0) rb->m_Run->compound->calculateLocalInertia(rb->m_Mass, inertia);
    b->setCollisionFlags(flags);
    b->setMassProps(rb->m_Mass, inertia);
    if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
  }
  b->updateInertiaTensor();
  // Drag d per second: v *= e^(-d t), which is Bullet's (1 - damping)^t.
  b->setDamping(1.0f - std::exp(-rb->m_Drag), 1.0f - std::exp(-rb->m_AngularDrag));
  int k = rb->m_Constraints;
  b->setLinearFactor(btVector3((k & kFreezePositionX) ? 0 : 1, (k & kFreezePositionY) ? 0 : 1, (k & kFreezePositionZ) ? 0 : 1));
  b->setAngularFactor(btVector3((k & kFreezeRotationX) ? 0 : 1, (k & kFreezeRotationY) ? 0 : 1, (k & kFreezeRotationZ) ? 0 : 1));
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
  btCompoundShape* cs = rb->m_Run->compound;
  while (cs->getNumChildShapes() > 0) cs->removeChildShapeByIndex(cs->getNumChildShapes() - 1);
  Transform* t = rb->transform();
  Vector3 bodyPos = t->position();
  Quaternion bodyRot = t->rotation();
  Quaternion inv = glm::conjugate(bodyRot);

  // Centre of mass: the volume-weighted middle of the solid volumes, in the body's frame.
  Vector3 com(0);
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
    c->m_Run->bodyLocalPosition = inv * (ct->TransformPoint(c->shapeCenter()) - bodyPos);
    c->m_Run->bodyLocalRotation = inv * ct->rotation();
    cs->addChildShape(ToBt(c->m_Run->bodyLocalPosition - com, c->m_Run->bodyLocalRotation), c->m_Run->shape);
    ++solids;
  }
  cs->recalculateLocalAabb();
  rb->m_Run->centerOfMass = com;
  btRigidBody* b = rb->m_Run->body;
  b->setCollisionShape(cs);
  ConfigureBody(rb, solids);
  btTransform pose = ToBt(bodyPos + bodyRot * com, bodyRot);
  b->setWorldTransform(pose);
  b->setInterpolationWorldTransform(pose);
  rb->m_Run->syncedChange = t->changeCount();
  if (rb->m_Run->bodyIndex >= 0) {
    int layer = rb->gameObject()->layer();
    rb->m_Run->syncedLayer = layer;
    SetFilter(b, layer, solids > 0);
    m_Bt->world.updateSingleAabb(b);
    RefreshPairs(b);
  }
}

// ---- sync ----

void PhysicsWorld::SyncTransforms() { SyncAll(false); }

void PhysicsWorld::SyncAll(bool applyMoves) {
  // A query between steps costs nothing here when no transform moved and no shape changed
  // (layer changes need no sync for queries: they read each volume's current layer).
  const uint64_t global = Transform::globalChangeCount();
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
  FlushStaticMoves();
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
      Vector3 localPos = inv * (t->TransformPoint(c->shapeCenter()) - bt->position());
      Quaternion localRot = inv * t->rotation();
      bool moved = glm::length(localPos - c->m_Run->bodyLocalPosition) > 1e-5f ||
                   std::abs(glm::dot(localRot, c->m_Run->bodyLocalRotation)) < 1.0f - 1e-6f;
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
  bool move = applyMoves && (rb->m_Run->hasMovePosition || rb->m_Run->hasMoveRotation);
  if (t->changeCount() == rb->m_Run->syncedChange && !move) return;
  Vector3 pos = t->position();
  Quaternion rot = t->rotation();
  if (move) {
    if (rb->m_Run->hasMovePosition) pos = rb->m_Run->movePosition;
    if (rb->m_Run->hasMoveRotation) rot = rb->m_Run->moveRotation;
    rb->m_Run->hasMovePosition = rb->m_Run->hasMoveRotation = false;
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

// ---- the step ----

void PhysicsWorld::FixedStep(float dt) {
  SyncAll(true);
  for (Rigidbody* rb : m_Bodies) rb->m_Run->preStepVelocity = ToGlm(rb->m_Run->body->getLinearVelocity());
  m_Bt->world.stepSimulation(dt, 0);
  MaybeRebuildTrees();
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

// ---- contacts ----

bool PhysicsWorld::WasTouching(uint64_t ka, uint64_t kb) const {
  auto it = std::lower_bound(m_Touching.begin(), m_Touching.end(), std::make_pair(ka, kb),
                             [](const Pair& p, const std::pair<uint64_t, uint64_t>& k) {
                               return p.ka < k.first || (p.ka == k.first && p.kb < k.second);
                             });
  return it != m_Touching.end() && it->ka == ka && it->kb == kb;
}

void PhysicsWorld::CollectContacts() {
  // A pair touches when its manifold holds a point at or inside the surface; once touching
  // it stays so while Bullet keeps any point (within its small breaking distance), so a
  // resting or grazing contact does not flicker between enter and exit.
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
    for (int j = 0; j < np && !inside; ++j) inside = m->getContactPoint(j).getDistance() <= 0;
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
    const Event& e = m_Events[i];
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

// ---- queries ----

namespace {

// Layers are read from the volumes themselves (not the broadphase's copy), so a layer set
// this frame counts before the next sync.
bool VolumeMatches(const Collider* c, int layerMask, bool hitTriggers) {
  if (!c) return false;
  if (!hitTriggers && c->isTrigger()) return false;
  return (layerMask & LayerBit(c->gameObject()->layer())) != 0;
}

bool ProxyMayMatch(const btBroadphaseProxy* p, int layerMask, bool hitTriggers) {
  if (p->m_collisionFilterGroup == 0) return false;  // disabled, or a body without volumes
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (o->getUserIndex() == kUserCollider)
    return VolumeMatches(static_cast<const Collider*>(o->getUserPointer()), layerMask, hitTriggers);
  return o->getUserIndex() == kUserRigidbody;  // its volumes are checked one by one
}

// ---- ray casts ----
// Boxes and spheres are cut exactly (Bullet's convex casts miss long boxes now and then);
// other shapes go through Bullet's ray test. A ray starting inside a volume does not report
// it.

bool RayBox(const btVector3& from, const btVector3& dir, const btTransform& pose, const btVector3& h, btScalar& t,
            btVector3& normal) {
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.getBasis().transpose() * dir;
  btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (btFabs(o[i]) > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) btSwap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
    }
    tmax = btMin(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0) return false;  // parallel inside, or starting inside
  t = tmin;
  btVector3 local(0, 0, 0);
  local[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
  normal = pose.getBasis() * local;
  return true;
}

bool RaySphere(const btVector3& from, const btVector3& dir, const btVector3& c, btScalar r, btScalar& t,
               btVector3& normal) {
  const btVector3 m = from - c;
  const btScalar b = m.dot(dir), q = m.length2() - r * r;
  if (q <= 0) return false;  // starting inside
  const btScalar disc = b * b - q;
  if (b > 0 || disc < 0) return false;
  t = -b - btSqrt(disc);
  normal = (from + dir * t - c) / r;
  return true;
}

struct RayWalk final : btBroadphaseRayCallback {
  btVector3 from, dir;
  int layerMask;
  bool hitTriggers;
  btScalar best;
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

  RayWalk(const btVector3& f, const btVector3& unitDir, btScalar reach, int mask, bool triggers)
      : from(f), dir(unitDir), layerMask(mask), hitTriggers(triggers), best(reach) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = reach;
  }

  bool Cast(const btCollisionShape* shape, const btTransform& pose, const btCollisionObject* obj, btScalar& t,
            btVector3& n) {
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        return RayBox(from, dir, pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
      case SPHERE_SHAPE_PROXYTYPE:
        return RaySphere(from, dir, pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
      default: break;
    }
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * best);
    btCollisionWorld::ClosestRayResultCallback result(a.getOrigin(), b.getOrigin());
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, pose, result);
    if (!result.hasHit()) return false;
    t = result.m_closestHitFraction * best;
    n = result.m_hitNormalWorld;
    return true;
  }

  void Consider(Collider* c, const btCollisionShape* shape, const btTransform& pose, const btCollisionObject* obj) {
    if (!VolumeMatches(c, layerMask, hitTriggers)) return;
    btScalar t;
    btVector3 n;
    if (Cast(shape, pose, obj, t, n) && t <= best) {
      best = t;
      collider = c;
      normal = n;
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!ProxyMayMatch(proxy, layerMask, hitTriggers)) return true;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = obj->getCollisionShape();
    if (obj->getUserIndex() == kUserRigidbody) {
      auto* cs = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < cs->getNumChildShapes(); ++i)
        Consider(static_cast<Collider*>(cs->getChildShape(i)->getUserPointer()), cs->getChildShape(i),
                 obj->getWorldTransform() * cs->getChildTransform(i), obj);
    } else {
      Consider(static_cast<Collider*>(obj->getUserPointer()), shape, obj->getWorldTransform(), obj);
    }
    return true;
  }
};

// ---- overlap tests ----
// Exact tests for the common pairs (the runner's lane and magnet queries meet boxes and
// spheres); anything else goes through Bullet's closest-point algorithms. Touching counts.

bool SphereTouchesBox(const btVector3& c, btScalar r, const btTransform& box, const btVector3& h) {
  btVector3 p = box.invXform(c);
  btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
  return (p - q).length2() <= r * r;
}

bool SphereTouchesCapsule(const btVector3& c, btScalar r, const btTransform& cap, const btCapsuleShape* shape) {
  btVector3 axis = cap.getBasis().getColumn(shape->getUpAxis()) * shape->getHalfHeight();
  btVector3 a = cap.getOrigin() - axis, ab = axis * 2;
  btScalar len2 = ab.length2();
  btScalar t = len2 > 0 ? btClamped((c - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
  btScalar reach = r + shape->getRadius();
  return (c - (a + ab * t)).length2() <= reach * reach;
}

// Separating-axis test of two oriented boxes (half extents a and b).
bool BoxesTouch(const btTransform& A, const btVector3& a, const btTransform& B, const btVector3& b) {
  const btMatrix3x3 R = A.getBasis().transposeTimes(B.getBasis());  // R[i][j] = Ai . Bj
  const btVector3 t = A.getBasis().transpose() * (B.getOrigin() - A.getOrigin());
  btScalar AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) AbsR[i][j] = btFabs(R[i][j]) + btScalar(1e-6);
  for (int i = 0; i < 3; ++i)
    if (btFabs(t[i]) > a[i] + b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2]) return false;
  for (int j = 0; j < 3; ++j) {
    btScalar ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
    if (btFabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + b[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      btScalar ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
      btScalar rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
      if (btFabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Collects the closest-point algorithm's verdict: any point at or inside the surface.
struct TouchResult final : btManifoldResult {
  bool touching = false;
  TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    if (depth <= 0) touching = true;
  }
};

struct QueryVolume {
  bool sphere = true;
  btVector3 center;
  btScalar radius = 0;
  btTransform pose;
  btVector3 half;
  btCollisionObject* object = nullptr;  // the query's own object, for the general test
};

// Walks the broadphase's trees for one query and writes the matching volumes.
struct OverlapWalk final : btDbvt::ICollide {
  const QueryVolume& q;
  btCollisionDispatcher& dispatcher;
  const btDispatcherInfo& info;
  Collider** results;
  int maxResults;
  int layerMask;
  bool hitTriggers;
  int count = 0;

  OverlapWalk(const QueryVolume& query, btCollisionDispatcher& d, const btDispatcherInfo& i, Collider** r, int max,
              int mask, bool triggers)
      : q(query), dispatcher(d), info(i), results(r), maxResults(max), layerMask(mask), hitTriggers(triggers) {}

  bool Touches(const btCollisionShape* shape, const btTransform& pose, const btCollisionObject* obj, int child) {
    switch (shape->getShapeType()) {
      case SPHERE_SHAPE_PROXYTYPE: {
        btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        if (q.sphere) return (pose.getOrigin() - q.center).length2() <= (r + q.radius) * (r + q.radius);
        return SphereTouchesBox(pose.getOrigin(), r, q.pose, q.half);
      }
      case BOX_SHAPE_PROXYTYPE: {
        btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        if (q.sphere) return SphereTouchesBox(q.center, q.radius, pose, h);
        return BoxesTouch(q.pose, q.half, pose, h);
      }
      case CAPSULE_SHAPE_PROXYTYPE:
        if (q.sphere) return SphereTouchesCapsule(q.center, q.radius, pose, static_cast<const btCapsuleShape*>(shape));
        break;
      default: break;
    }
    btCollisionObjectWrapper w0(nullptr, q.object->getCollisionShape(), q.object, q.object->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, shape, obj, pose, -1, child);
    btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    TouchResult result(&w0, &w1);
    algorithm->processCollision(&w0, &w1, info, &result);
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return result.touching;
  }

  void Consider(Collider* c, const btCollisionShape* shape, const btTransform& pose, const btCollisionObject* obj,
                int child) {
    if (count >= maxResults || !VolumeMatches(c, layerMask, hitTriggers)) return;
    for (int i = 0; i < count; ++i)
      if (results[i] == c) return;
    if (Touches(shape, pose, obj, child)) results[count++] = c;
  }

  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    if (count >= maxResults || !ProxyMayMatch(proxy, layerMask, hitTriggers)) return;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = obj->getCollisionShape();
    if (obj->getUserIndex() == kUserRigidbody) {
      auto* cs = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < cs->getNumChildShapes(); ++i) {
        const btCollisionShape* child = cs->getChildShape(i);
        Consider(static_cast<Collider*>(child->getUserPointer()), child,
                 obj->getWorldTransform() * cs->getChildTransform(i), obj, i);
      }
    } else if (obj->getUserIndex() == kUserCollider) {
      Consider(static_cast<Collider*>(obj->getUserPointer()), shape, obj->getWorldTransform(), obj, -1);
    }
  }
};

}  // namespace

bool PhysicsWorld::HitTriggers(QueryTriggerInteraction q) const {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && m_QueriesHitTriggers);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
  float len = glm::length(direction);
  float reach = std::min(maxDistance, kMaxRayLength);
  if (!(len > 1e-12f) || !(reach > 0)) return false;  // also refuses NaN
  SyncAll(false);
  Vector3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayWalk walk(from, ToBt(dir), reach, layerMask, HitTriggers(triggers));
  m_Bt->broadphase.rayTest(from, to, walk);
  if (!walk.collider) return false;
  if (hit) {
    hit->point = origin + dir * walk.best;
    hit->normal = glm::normalize(ToGlm(walk.normal));
    hit->distance = walk.best;
    hit->collider = walk.collider;
  }
  return true;
}

int PhysicsWorld::Overlap(btCollisionObject* query, Collider** results, int maxResults, int layerMask,
                          QueryTriggerInteraction triggers) {
  if (!results || maxResults <= 0) return 0;
  SyncAll(false);
  QueryVolume q;
  q.object = query;
  q.pose = query->getWorldTransform();
  if (query == &m_Bt->sphereQuery) {
    q.sphere = true;
    q.center = q.pose.getOrigin();
    q.radius = m_Bt->querySphere.getRadius();
  } else {
    q.sphere = false;
    q.half = m_Bt->queryBox.getHalfExtentsWithMargin();
  }
  btVector3 lo, hi;
  query->getCollisionShape()->getAabb(q.pose, lo, hi);
  btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
  OverlapWalk walk(q, m_Bt->dispatcher, m_Bt->world.getDispatchInfo(), results, maxResults, layerMask,
                   HitTriggers(triggers));
  for (btDbvt& tree : m_Bt->broadphase.m_sets) tree.collideTVNoStackAlloc(tree.m_root, volume, m_Bt->stack, walk);
  return walk.count;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, Collider** results, int maxResults,
                                int layerMask, QueryTriggerInteraction triggers) {
  m_Bt->querySphere.setUnscaledRadius(std::max(std::abs(radius), kMinQuerySize));
  m_Bt->sphereQuery.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  return Overlap(&m_Bt->sphereQuery, results, maxResults, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, Collider** results, int maxResults,
                             const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
  Vector3 h = glm::max(glm::abs(halfExtents), Vector3(kMinQuerySize));
  m_Bt->queryBox.setLocalScaling(ToBt(h));
  m_Bt->queryBox.setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
  m_Bt->boxQuery.setWorldTransform(ToBt(center, glm::normalize(orientation)));
  return Overlap(&m_Bt->boxQuery, results, maxResults, layerMask, triggers);
}

}  // namespace engine
