#pragma once
// Every use the physics world makes of Bullet beyond its documented interface, in this one
// file, which checks at compile time that Bullet is the version it was written for (the
// version check below). Header-only: the walks inline into the queries that run them.
//   walks      both trees of the broadphase (btDbvtBroadphase::m_sets) walked for a box with
//              one reused node stack (Bullet's own walks allocate a stack per call)
//   pairs      a proxy's pairs searched again without moving it
//   moves      static leaves moved in place in whichever tree holds them: many at once by
//              one refit of the tree, a few by re-inserting each (counted as churn)
//   rebuilds   after heavy churn both trees rebuilt top-down from their own nodes, balanced
//              (leaves inserted in track order leave them deep and thin); no allocation
//   capacity   the walk stacks, scratch lists and spare tree nodes grown ahead of need, in a
//              frame that adds volumes, so later frames allocate nothing
//   queries    a broadphase ray callback set up for a ray, and the closest-point algorithm
//              run for one pair of shapes
//   allocator  the block size Bullet's default aligned allocator asks for
// Nothing here allocates in steady state.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/physics/detail/BulletInternals.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <algorithm>
#include <cstddef>
#include <vector>

#include <LinearMath/btScalar.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/detail/BulletAllocator.h"

// ---- the version check ----
// What follows reads and writes members Bullet leaves public but does not document
// (btDbvtBroadphase::m_sets, m_needcleanup and m_rayTestStacks, btDbvtProxy::leaf and stage,
// btDbvt::m_root, m_leaves, m_opath and m_stkStack, btDbvtNode's links), runs a pair's
// closest-point algorithm by hand, and relies on the block layout of Bullet's default aligned
// allocator. All of it was written against Bullet 3.24 (Debian 12); check each again before
// raising the version here.
#if BT_BULLET_VERSION != 324
#error "BulletInternals.h was written against Bullet 3.24 (BT_BULLET_VERSION 324): check its uses of Bullet's internals against this version before building with it"
#endif

namespace engine {

class BulletInternals {
 public:
  explicit BulletInternals(btDbvtBroadphase& broadphase);
  BulletInternals(const BulletInternals&) = delete;
  BulletInternals& operator=(const BulletInternals&) = delete;

  // ---- walks ----
  // walk.Visit(proxy) for every proxy whose box overlaps the box lo..hi, in both trees.
  template <class Walk>
  void Collide(const btVector3& lo, const btVector3& hi, Walk& walk);
  // Adds to `cache` every pair (its filter allowing) between obj's proxy and the proxies
  // whose boxes overlap it. Nothing for an object without a leaf.
  void SearchPairs(btCollisionObject* obj, btOverlappingPairCache* cache);

  // ---- moves of static leaves ----
  // Gives a static object's proxy the box of its shape at its placement (with Bullet's
  // contact margin) and queues its leaf for FlushStaticMoves; false (nothing queued) when it
  // has no leaf.
  bool QueueStaticMove(btCollisionObject* obj);
  void FlushStaticMoves();

  // ---- rebuilds ----
  // A leaf Bullet inserted one by one (a volume joined).
  void CountInsertedLeaf() { ++m_TreeChurn; }
  // After each step: rebuilds both trees two steps after heavy churn (once Bullet has moved
  // new static leaves into its tree of resting objects).
  void MaybeRebuildTrees();

  // ---- capacity ----
  // Room for `volumes` collision objects in the lists, stacks and pooled tree nodes.
  void Reserve(size_t volumes);

  // ---- queries ----
  // Sets the parts of a broadphase ray callback that Bullet's ray walk reads.
  static void PrepareRay(btBroadphaseRayCallback& callback, const btVector3& unitDirection, btScalar reach);
  // Whether `shape` at `pose` (child `child` of obj's compound, or -1) touches or overlaps
  // the query object, by Bullet's closest-point algorithm for the pair.
  static bool ClosestPointsTouch(btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                                 const btCollisionObject* query, const btCollisionShape* shape,
                                 const btCollisionObject* obj, const btTransform& pose, int child);

  // ---- allocator ----
  // Bytes Bullet's default aligned allocator asks the custom allocator for, for an aligned
  // block of `size` bytes at `alignment`.
  static size_t AlignedBlockRequest(size_t size, size_t alignment);

 private:
  void RebuildTree(int set);
  btDbvtNode* BuildSubtree(size_t begin, size_t end, btDbvtNode* parent);

  btDbvtBroadphase& m_Broadphase;
  btNodeStack m_Stack;  // reused by every tree walk
  std::vector<btDbvtNode*> m_TreeLeaves, m_TreeNodes;  // scratch for rebuilding a tree
  std::vector<btCollisionObject*> m_MovedStatics;      // static leaves waiting for their tree
  int m_TreeChurn = 0;  // static leaves added or moved since the trees were rebuilt
  int m_RebuildIn = 0;  // steps until the scheduled rebuild; 0 when none is due
};

// ---- definitions ----


inline BulletInternals::BulletInternals(btDbvtBroadphase& broadphase) : m_Broadphase(broadphase) {}

// ---- walks and pair searches ----

namespace bullet_internals {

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

}  // namespace bullet_internals

template <class Walk>
inline void BulletInternals::Collide(const btVector3& lo, const btVector3& hi, Walk& walk) {
  struct Leaves final : btDbvt::ICollide {
    Walk& walk;
    explicit Leaves(Walk& w) : walk(w) {}
    void Process(const btDbvtNode* leaf) override { walk.Visit(static_cast<btBroadphaseProxy*>(leaf->data)); }
  } leaves(walk);
  const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
  for (btDbvt& tree : m_Broadphase.m_sets) tree.collideTVNoStackAlloc(tree.m_root, volume, m_Stack, leaves);
}

inline void BulletInternals::SearchPairs(btCollisionObject* obj, btOverlappingPairCache* cache) {
  auto* p = static_cast<btDbvtProxy*>(obj->getBroadphaseHandle());
  if (!p || !p->leaf) return;
  bullet_internals::PairSearch search(p, cache);
  const btDbvtVolume volume = p->leaf->volume;
  for (btDbvt& tree : m_Broadphase.m_sets) tree.collideTVNoStackAlloc(tree.m_root, volume, m_Stack, search);
}

// ---- moves of static leaves ----
// A static volume's leaf is moved where it lies, in whichever of the broadphase's two trees
// holds it: no pair search (static volumes only pair with moving ones, which search again
// after the sync) and no hop between the trees (which allocates tree nodes).

inline bool BulletInternals::QueueStaticMove(btCollisionObject* obj) {
  auto* p = static_cast<btDbvtProxy*>(obj->getBroadphaseHandle());
  if (!p || !p->leaf) return false;
  btVector3 lo, hi;
  obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
  const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  p->m_aabbMin = lo - margin;
  p->m_aabbMax = hi + margin;
  m_MovedStatics.push_back(obj);
  return true;
}

namespace bullet_internals {
// Recomputes the boxes of a tree's inner nodes from its leaves.
inline void Refit(btDbvtNode* n) {
  if (!n || n->isleaf()) return;
  Refit(n->childs[0]);
  Refit(n->childs[1]);
  Merge(n->childs[0]->volume, n->childs[1]->volume, n->volume);
}
}  // namespace bullet_internals

inline void BulletInternals::FlushStaticMoves() {
  const size_t n = m_MovedStatics.size();
  if (n == 0) return;
  btDbvtBroadphase& bp = m_Broadphase;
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
    if (touched[set]) bullet_internals::Refit(bp.m_sets[set].m_root);
  m_MovedStatics.clear();
  bp.m_needcleanup = true;  // let the broadphase drop pairs that no longer overlap
}

// ---- tree rebuilds ----
// Leaves inserted or moved one by one in track order (along z) leave Bullet's trees deep
// and thin (500 leaves in track order: 169 levels instead of 12), which slows every walk.
// After heavy churn they are rebuilt top-down from their own nodes (no allocation). The
// rebuild waits two steps, until Bullet has moved new static leaves into its tree of
// resting objects.

inline void BulletInternals::MaybeRebuildTrees() {
  if (m_RebuildIn > 0 && --m_RebuildIn == 0) {
    RebuildTree(btDbvtBroadphase::DYNAMIC_SET);
    RebuildTree(btDbvtBroadphase::FIXED_SET);
    m_TreeChurn = 0;
  }
  if (m_RebuildIn == 0 && m_TreeChurn >= 16 &&
      m_TreeChurn * 8 >= m_Broadphase.m_sets[btDbvtBroadphase::FIXED_SET].m_leaves)
    m_RebuildIn = 2;
}

inline void BulletInternals::RebuildTree(int set) {
  btDbvt& tree = m_Broadphase.m_sets[set];
  if (tree.m_leaves < 3 || !tree.m_root) return;
  m_TreeLeaves.clear();
  m_TreeNodes.clear();
  btNodeStack& stack = m_Stack;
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

inline btDbvtNode* BulletInternals::BuildSubtree(size_t begin, size_t end, btDbvtNode* parent) {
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

// ---- capacity ----

inline void BulletInternals::Reserve(size_t volumes) {
  // Every volume may move in one sync (the origin shift) and every leaf and inner node is
  // listed by a tree rebuild: those lists grow here, as volumes join, never in the frame
  // that moves them or rebuilds. A tree of n leaves has n - 1 inner nodes and a walk's
  // stack holds at most one entry per node.
  if (m_MovedStatics.capacity() < volumes) m_MovedStatics.reserve(volumes * 2);
  if (m_TreeLeaves.capacity() < volumes) m_TreeLeaves.reserve(volumes * 2);
  if (m_TreeNodes.capacity() < volumes) m_TreeNodes.reserve(volumes * 2);
  if (static_cast<size_t>(m_Stack.capacity()) < 2 * volumes) m_Stack.reserve(static_cast<int>(4 * volumes));
  // Bullet's own walk stacks (the tree-tree walk of a moved volume, the ray walk of the
  // frame thread, index 0) start at 128 entries and double while a walk runs deep. Sized
  // here to a doubling of 128 of at least twice the trees' nodes (two per volume), which
  // a ray walk never passes; a tree-tree walk could in theory, and would then grow it.
  int walk = btDbvt::DOUBLE_STACKSIZE;
  while (static_cast<size_t>(walk) < 4 * volumes + 8) walk *= 2;
  for (btDbvt& tree : m_Broadphase.m_sets)
    if (tree.m_stkStack.capacity() < walk) tree.m_stkStack.reserve(walk);
  if (m_Broadphase.m_rayTestStacks.size() > 0 && m_Broadphase.m_rayTestStacks[0].capacity() < walk)
    m_Broadphase.m_rayTestStacks[0].reserve(walk);
  // A re-insert needs a leaf and a parent node, and a tree caches one freed node only, so
  // handing a batch of new volumes to the tree of resting ones (a few steps after they
  // joined) may need fresh nodes beyond those freed with it: keep a few pooled.
  constexpr size_t kSpareTreeNodes = 8;
  BulletAllocator::ReserveAligned(sizeof(btDbvtNode), 16, kSpareTreeNodes);
}

// ---- queries ----

inline void BulletInternals::PrepareRay(btBroadphaseRayCallback& callback, const btVector3& unitDirection, btScalar reach) {
  for (int i = 0; i < 3; ++i) {
    callback.m_rayDirectionInverse[i] = unitDirection[i] == 0 ? BT_LARGE_FLOAT : 1 / unitDirection[i];
    callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0;
  }
  callback.m_lambda_max = reach;
}

namespace bullet_internals {
// Collects the closest-point algorithm's verdict: any point at or inside the surface.
struct TouchResult final : btManifoldResult {
  bool touching = false;
  TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    if (depth <= 0) touching = true;
  }
};
}  // namespace bullet_internals

inline bool BulletInternals::ClosestPointsTouch(btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                                         const btCollisionObject* query, const btCollisionShape* shape,
                                         const btCollisionObject* obj, const btTransform& pose, int child) {
  btCollisionObjectWrapper w0(nullptr, query->getCollisionShape(), query, query->getWorldTransform(), -1, -1);
  btCollisionObjectWrapper w1(nullptr, shape, obj, pose, -1, child);
  btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
  if (!algorithm) return false;
  bullet_internals::TouchResult result(&w0, &w1);
  algorithm->processCollision(&w0, &w1, info, &result);
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
  return result.touching;
}

// ---- the aligned allocator's block size ----

inline size_t BulletInternals::AlignedBlockRequest(size_t size, size_t alignment) {
  // btAlignedAllocDefault over-allocates by a pointer (to find the block again) and by the
  // alignment less one (to align inside the block).
  return size + sizeof(void*) + (alignment > 0 ? alignment - 1 : 0);
}

}  // namespace engine
