#include "platform/sdl/FramePacer.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace engine {

FramePacer::FramePacer() : m_Frequency(SDL_GetPerformanceFrequency()) { Reset(); }

void FramePacer::Reset() { m_Last = SDL_GetPerformanceCounter(); }

double FramePacer::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(m_Frequency);
}

float FramePacer::NextFrame(int targetFps) {
  uint64_t now = SDL_GetPerformanceCounter();
  if (targetFps > 0) {
    const uint64_t period = m_Frequency / static_cast<uint64_t>(targetFps);
    const uint64_t due = m_Last + period;
    // Sleep the whole rest of the frame: a precise sleep wakes within a tenth of a
    // millisecond or so, which a 30 or 60 fps cap does not notice; spinning the last
    // millisecond cost a tenth of the process's time on a still screen.
    while (now < due) {
      const uint64_t us = (due - now) * 1000000 / m_Frequency;
      if (us == 0) break;
      std::this_thread::sleep_for(std::chrono::microseconds(us));
      now = SDL_GetPerformanceCounter();
    }
  }
  const uint64_t elapsed = now > m_Last ? now - m_Last : 0;
  m_Last = now;
  return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(m_Frequency));
}

}  // namespace engine
