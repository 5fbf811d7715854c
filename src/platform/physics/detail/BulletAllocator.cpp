#include "platform/physics/detail/BulletAllocator.h"

// Sections: size classes and free lists; Bullet's hooks; installation.

#include <cstdlib>
#include <mutex>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/physics/detail/BulletInternals.h"

namespace engine {
namespace {

// ---- size classes and free lists ----
// Every block starts with a 16-byte header holding its size class (kLarge for a block that
// came straight from malloc), so the user part stays 16-byte aligned like malloc's.
constexpr size_t kHeader = 16;
constexpr size_t kGranule = 16;
constexpr size_t kClasses = BulletAllocator::kMaxPooled / kGranule;  // class i holds (i+1)*16 bytes
constexpr uint32_t kLarge = 0xFFFFFFFFu;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex lock;
  FreeBlock* free[kClasses] = {};
  size_t freeCount[kClasses] = {};
  uint64_t made = 0;
  bool installed = false;
};

Pool& P() {
  static Pool pool;  // trivially reachable at exit: blocks freed after main still find it
  return pool;
}

void* UserPart(void* block) { return static_cast<char*>(block) + kHeader; }
void* BlockOf(void* user) { return static_cast<char*>(user) - kHeader; }

// ---- Bullet's hooks ----

void* PooledAlloc(size_t size) {
  if (size == 0) size = 1;
  if (size > BulletAllocator::kMaxPooled) {
    void* block = std::malloc(kHeader + size);
    if (!block) return nullptr;
    *static_cast<uint32_t*>(block) = kLarge;
    return UserPart(block);
  }
  const uint32_t cls = static_cast<uint32_t>((size - 1) / kGranule);
  Pool& p = P();
  {
    std::lock_guard<std::mutex> guard(p.lock);
    if (FreeBlock* b = p.free[cls]) {
      p.free[cls] = b->next;
      --p.freeCount[cls];
      *reinterpret_cast<uint32_t*>(b) = cls;
      return UserPart(b);
    }
    ++p.made;
  }
  void* block = std::malloc(kHeader + (cls + 1) * kGranule);
  if (!block) return nullptr;
  *static_cast<uint32_t*>(block) = cls;
  return UserPart(block);
}

void PooledFree(void* user) {
  if (!user) return;
  void* block = BlockOf(user);
  const uint32_t cls = *static_cast<uint32_t*>(block);
  if (cls == kLarge) {
    std::free(block);
    return;
  }
  Pool& p = P();
  std::lock_guard<std::mutex> guard(p.lock);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.free[cls];
  p.free[cls] = b;
  ++p.freeCount[cls];
}

// Before main, ahead of any world.
[[maybe_unused]] const bool g_InstalledAtStart = (BulletAllocator::Install(), true);

}  // namespace

// ---- installation ----

void BulletAllocator::Install() {
  Pool& p = P();
  std::lock_guard<std::mutex> guard(p.lock);
  if (p.installed) return;
  p.installed = true;
  // Bullet's aligned allocations (all of its objects) go through these too: its default
  // aligned allocator over-allocates from them and aligns inside the block.
  btAlignedAllocSetCustom(PooledAlloc, PooledFree);
}

bool BulletAllocator::installed() {
  Pool& p = P();
  std::lock_guard<std::mutex> guard(p.lock);
  return p.installed;
}

void BulletAllocator::ReserveAligned(size_t size, size_t alignment, size_t count) {
  const size_t request = BulletInternals::AlignedBlockRequest(size, alignment);
  if (request == 0 || request > kMaxPooled) return;
  const uint32_t cls = static_cast<uint32_t>((request - 1) / kGranule);
  Pool& p = P();
  std::lock_guard<std::mutex> guard(p.lock);
  while (p.freeCount[cls] < count) {
    void* block = std::malloc(kHeader + (cls + 1) * kGranule);
    if (!block) return;
    ++p.made;
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.free[cls];
    p.free[cls] = b;
    ++p.freeCount[cls];
  }
}

uint64_t BulletAllocator::pooledBlocksMade() {
  Pool& p = P();
  std::lock_guard<std::mutex> guard(p.lock);
  return p.made;
}

}  // namespace engine
