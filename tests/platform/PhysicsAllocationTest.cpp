// 3D physics in steady state allocates nothing: Bullet's blocks come from the pool and go
// back to it, and a track-like world (static volumes shifted together as the origin moves,
// a patrol body and a moved static trigger, a shadow ray every frame) runs frame after frame
// without a heap allocation once it has been through its pattern, including the frames in
// which Bullet hands freshly added volumes to its tree of resting ones.

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/detail/BulletAllocator.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one frame = one fixed step
constexpr int kPeriod = 50;     // frames of the world's repeating pattern

GameObject* StaticBox(const char* name, Transform* parent, Vector3 at, Vector3 size, bool trigger = false) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->setLocalPosition(at);
  auto* box = go->AddComponent<BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(trigger);
  return go;
}

// The runner's physics in miniature: forty track boxes under one root that jumps back as
// the origin shifts (every volume moves in one sync), a kinematic patrol sweeping across,
// a trigger moved by its Transform like a missile, and a ray cast down every frame.
struct TrackWorld {
  Engine engine;
  Transform* root = nullptr;
  Rigidbody* patrol = nullptr;
  Transform* missile = nullptr;
  int frame = 0;
  int rayHits = 0;
  int maxTouching = 0;  // most pairs touching after any step

  TrackWorld() {
    root = GameObject::Create("Track")->transform();
    for (int i = 0; i < 40; ++i)
      StaticBox("Piece", root, {0, -0.5f, 2.0f * static_cast<float>(i)}, {3, 1, 1.8f});
    GameObject* p = StaticBox("Patrol", nullptr, {0, 0.5f, 10}, {1, 1, 1});
    patrol = p->AddComponent<Rigidbody>();
    patrol->setIsKinematic(true);
    missile = StaticBox("Missile", nullptr, {0, 0.5f, 30}, {0.5f, 0.5f, 1}, true)->transform();
  }

  void Frame() {
    const int k = frame % kPeriod;
    const float phase = static_cast<float>(k) / static_cast<float>(kPeriod);
    patrol->MovePosition({std::sin(phase * 6.2831853f) * 1.5f, 0.5f, 10});
    missile->setPosition({0, 0.5f, 30.0f - 20.0f * phase});
    if (k == kPeriod - 1) root->setPosition({0, 0, frame % (2 * kPeriod) < kPeriod ? -20.0f : 0.0f});  // origin shift
    RaycastHit hit;
    rayHits += Physics::Raycast({0, 1, 4}, {0, -1, 0}, hit, 3.0f) ? 1 : 0;
    engine.Frame(kStep);
    maxTouching = std::max(maxTouching, engine.System<PhysicsWorld>().touchingPairCount());
    ++frame;
  }
};

uint64_t AllocationsOver(TrackWorld& w, int frames) {
  const uint64_t before = AllocationCounter::threadCount();
  for (int i = 0; i < frames; ++i) w.Frame();
  return AllocationCounter::threadCount() - before;
}

}  // namespace

// Freed blocks are handed out again (no new pool block, no malloc), stay 16-byte aligned,
// and a reserve makes the next allocations of that size come from the pool; large blocks
// pass straight through.
TEST(BulletAllocator, ReusesFreedBlocksAndHonoursReserves) {
  ASSERT_TRUE(BulletAllocator::installed());
  std::vector<void*> blocks(64);
  for (void*& b : blocks) b = btAlignedAlloc(48, 16);
  for (void* b : blocks) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
  }
  for (void* b : blocks) btAlignedFree(b);

  const uint64_t made = BulletAllocator::pooledBlocksMade();
  const uint64_t allocations = AllocationCounter::threadCount();
  for (void*& b : blocks) b = btAlignedAlloc(48, 16);
  EXPECT_EQ(BulletAllocator::pooledBlocksMade(), made);
  EXPECT_EQ(AllocationCounter::threadCount(), allocations);
  for (void* b : blocks) btAlignedFree(b);

  BulletAllocator::ReserveAligned(200, 16, 32);
  const uint64_t reserved = BulletAllocator::pooledBlocksMade();
  EXPECT_LE(reserved - made, 32u);
  std::vector<void*> more(32);
  for (void*& b : more) b = btAlignedAlloc(200, 16);
  EXPECT_EQ(BulletAllocator::pooledBlocksMade(), reserved);
  for (void* b : more) btAlignedFree(b);

  void* large = btAlignedAlloc(64 * 1024, 16);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 16, 0u);
  static_cast<char*>(large)[64 * 1024 - 1] = 1;
  btAlignedFree(large);
}

// After two periods of the pattern (two origin shifts) nothing allocates, and neither do
// the frames after a batch of new volumes joined (the batch's own frame may): Bullet's
// hand-over of them to its tree of resting volumes, the larger origin shift and the tree
// rebuild they cause all find room made as they joined.
TEST(PhysicsAllocation, TrackWorldFramesAllocateNothingInSteadyState) {
  TrackWorld w;
  AllocationsOver(w, 2 * kPeriod);
  EXPECT_EQ(AllocationsOver(w, 2 * kPeriod), 0u);
  EXPECT_GT(w.rayHits, 0);  // the ray really met the track

  for (int i = 0; i < 30; ++i)
    StaticBox("Late", w.root, {0, -0.5f, 100.0f + 2.0f * static_cast<float>(i)}, {1, 1, 1.8f});
  w.Frame();  // the frame that adds them
  EXPECT_EQ(AllocationsOver(w, 2 * kPeriod), 0u);

  // Pickups stacked at the end of the patrol's sweep, touched all at once: the first time
  // Bullet meets that many pairs it takes new blocks for their algorithms and manifolds
  // (a new peak, once); every later pass reuses them.
  for (int i = 0; i < 30; ++i) StaticBox("Pickup", nullptr, {1.8f, 0.5f, 10}, {0.4f, 0.4f, 0.4f}, true);
  AllocationsOver(w, kPeriod);
  EXPECT_EQ(AllocationsOver(w, 2 * kPeriod), 0u);
  EXPECT_GE(w.maxTouching, 30);  // the patrol really met every pickup at once
}
