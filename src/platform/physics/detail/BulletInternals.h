#pragma once
// Every use the physics world makes of Bullet beyond its documented interface, in one place
// (BulletInternals.cpp checks at compile time that Bullet is the version this was written
// for):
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

#include <cstddef>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

class BulletInternals {
 public:
  explicit BulletInternals(btDbvtBroadphase& broadphase);
  BulletInternals(const BulletInternals&) = delete;
  BulletInternals& operator=(const BulletInternals&) = delete;

  // ---- walks ----
  // Every leaf whose box overlaps the box lo..hi, in both trees, to `walk` (Bullet's tree
  // callback: a leaf's data is its broadphase proxy).
  void Collide(const btVector3& lo, const btVector3& hi, btDbvt::ICollide& walk);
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

}  // namespace engine
