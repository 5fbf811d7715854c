#pragma once
// Storage for task coroutine frames. Frames are kept on free lists by size class when a task
// ends and reused by the next task of that size, so starting a task in steady state (a blink,
// a hit reaction) allocates nothing. Frames above the largest class go to the heap. Memory
// stays at its peak and is never returned. Tasks live on the frame thread only, so the lists
// are not locked.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/tasks/detail/TaskFramePool.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <cstddef>

namespace engine {

class TaskFramePool {
 public:
  static void* Allocate(std::size_t bytes);
  static void Free(void* frame, std::size_t bytes);
};

}  // namespace engine
