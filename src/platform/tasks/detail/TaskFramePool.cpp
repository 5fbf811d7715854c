#include "platform/tasks/detail/TaskFramePool.h"

#include <new>

namespace engine {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  FreeBlock* heads[kClasses] = {};
};

Pool& P() {
  static Pool p;
  return p;
}

// Class c holds blocks of (c + 1) * kGranule bytes.
std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

}  // namespace

void* TaskFramePool::Allocate(std::size_t bytes) {
  std::size_t c = ClassOf(bytes);
  if (c >= kClasses) return ::operator new(bytes);
  Pool& p = P();
  if (FreeBlock* b = p.heads[c]) {
    p.heads[c] = b->next;
    return b;
  }
  return ::operator new((c + 1) * kGranule);
}

void TaskFramePool::Free(void* frame, std::size_t bytes) {
  if (!frame) return;
  std::size_t c = ClassOf(bytes);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  Pool& p = P();
  auto* b = static_cast<FreeBlock*>(frame);
  b->next = p.heads[c];
  p.heads[c] = b;
}

}  // namespace engine
