#pragma once
// Bullet's heap, pooled. Bullet allocates and frees small blocks while a world steps: its
// broadphase trees free a leaf and its parent node when a volume leaves a tree and allocate
// two when it is re-inserted (moved volumes, resting volumes handed to the tree of resting
// ones), and a tree caches one free node only, so every re-insert went to malloc. Installed
// in front of Bullet's allocator (btAlignedAllocSetCustom), this keeps every freed block of
// up to kMaxPooled bytes on a free list of its size class and hands it out again, so a
// world whose peak of blocks has been reached allocates nothing more from the heap.
// Larger blocks go to malloc and free as before.
//
// Install() runs before main (a static initializer) and again from every PhysicsWorld (a
// no-op then): it must come before Bullet allocates anything, as blocks are freed by the
// allocator that made them. Pooled blocks are kept for the life of the program (their
// number is bounded by the peak in use). A mutex guards the free lists: Bullet runs on the
// frame thread only, but tests or tools may make worlds on other threads.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/physics/detail/BulletAllocator.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <cstddef>
#include <cstdint>

namespace engine {

class BulletAllocator {
 public:
  static constexpr size_t kMaxPooled = 512;  // bytes asked for by Bullet, header excluded

  // Routes Bullet's allocations through the pool; idempotent.
  static void Install();
  static bool installed();
  // Makes sure at least `count` free blocks are pooled for Bullet's aligned allocations of
  // `size` bytes at `alignment` (its default aligned allocator asks this pool for
  // size + sizeof(void*) + alignment - 1 bytes). For work that will need fresh blocks later,
  // in a frame that must not allocate: call it in the frame that causes that work.
  static void ReserveAligned(size_t size, size_t alignment, size_t count);
  // Blocks taken from malloc for the pool since the program started (never decreases): a
  // caller that sees it unchanged across some work knows the work reused pooled blocks.
  static uint64_t pooledBlocksMade();
};

}  // namespace engine
