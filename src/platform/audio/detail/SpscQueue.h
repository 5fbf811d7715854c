#pragma once
// A bounded lock-free queue for one producer thread and one consumer thread.
//
// The producer stages items with TryPush and makes everything staged visible at once with
// Publish, so a whole frame's commands reach the consumer together (stems started in one
// frame start on the same sample). Neither side ever blocks or allocates: TryPush fails
// when the ring is full, TryPop when nothing is published.
// Capacity is a power of two; one slot is never used, so Capacity - 1 items fit.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/audio/detail/SpscQueue.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine {

template <class T, size_t Capacity>
class SpscQueue {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "power of two");

 public:
  // ---- producer ----
  bool TryPush(const T& item) {
    const size_t next = (m_Staged + 1) & (Capacity - 1);
    if (next == m_Head.load(std::memory_order_acquire)) return false;
    m_Items[m_Staged] = item;
    m_Staged = next;
    return true;
  }
  void Publish() { m_Tail.store(m_Staged, std::memory_order_release); }
  // Items staged or published and not yet consumed (producer side view).
  size_t producerSize() const {
    return (m_Staged - m_Head.load(std::memory_order_acquire)) & (Capacity - 1);
  }

  // ---- consumer ----
  bool TryPop(T& out) {
    const size_t head = m_Head.load(std::memory_order_relaxed);
    if (head == m_Tail.load(std::memory_order_acquire)) return false;
    out = m_Items[head];
    m_Head.store((head + 1) & (Capacity - 1), std::memory_order_release);
    return true;
  }

  static constexpr size_t capacity() { return Capacity - 1; }

 private:
  std::array<T, Capacity> m_Items{};
  size_t m_Staged = 0;                        // producer only
  alignas(64) std::atomic<size_t> m_Tail{0};  // published end, written by the producer
  alignas(64) std::atomic<size_t> m_Head{0};  // next to read, written by the consumer
};

}  // namespace engine
