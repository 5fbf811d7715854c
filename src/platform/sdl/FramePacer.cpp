#include "platform/sdl/FramePacer.h"

#include <SDL.h>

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
    while (now < due) {
      const uint64_t left = due - now;
      const uint64_t ms = left * 1000 / m_Frequency;
      if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
      now = SDL_GetPerformanceCounter();
    }
  }
  const uint64_t elapsed = now > m_Last ? now - m_Last : 0;
  m_Last = now;
  return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(m_Frequency));
}

}  // namespace engine
