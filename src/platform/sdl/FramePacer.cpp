#include "platform/sdl/FramePacer.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace engine {

namespace {
class SdlFrameClock final : public FramePacer::Clock {
 public:
  uint64_t frequency() const override { return SDL_GetPerformanceFrequency(); }
  uint64_t Now() override { return SDL_GetPerformanceCounter(); }
  void Sleep(uint64_t microseconds) override { std::this_thread::sleep_for(std::chrono::microseconds(microseconds)); }
};
}  // namespace

FramePacer::Clock& FramePacer::SdlClock() {
  static SdlFrameClock clock;
  return clock;
}

FramePacer::FramePacer(Clock* clock) : m_Clock(clock ? clock : &SdlClock()) {
  m_Frequency = m_Clock->frequency();
  if (m_Frequency == 0) m_Frequency = 1;
  Reset();
}

void FramePacer::Reset() { m_Last = m_Clock->Now(); }

double FramePacer::Now() const {
  return static_cast<double>(m_Clock->Now()) / static_cast<double>(m_Frequency);
}

float FramePacer::NextFrame(int targetFps) {
  uint64_t now = m_Clock->Now();
  if (targetFps > 0) {
    const uint64_t period = m_Frequency / static_cast<uint64_t>(targetFps);
    const uint64_t due = m_Last + period;
    // Sleep the whole rest of the frame: a precise sleep wakes within a tenth of a
    // millisecond or so, which a 30 or 60 fps cap does not notice; spinning the last
    // millisecond cost a tenth of the process's time on a still screen.
    while (now < due) {
      const uint64_t us = (due - now) * 1000000 / m_Frequency;
      if (us == 0) break;
      m_Clock->Sleep(us);
      now = m_Clock->Now();
    }
  }
  const uint64_t elapsed = now > m_Last ? now - m_Last : 0;
  m_Last = now;
  return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(m_Frequency));
}

float FramePacer::NextFrameIfDue(int targetFps) {
  const uint64_t now = m_Clock->Now();
  const uint64_t elapsed = now > m_Last ? now - m_Last : 0;
  if (targetFps > 0) {
    const uint64_t period = m_Frequency / static_cast<uint64_t>(targetFps);
    const auto early = static_cast<uint64_t>(k_EarlySeconds * static_cast<double>(m_Frequency));
    if (elapsed + early < period) return -1.0f;
  }
  m_Last = now;
  return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(m_Frequency));
}

}  // namespace engine
