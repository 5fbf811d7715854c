#pragma once
// Frame timing for the window loop: measures each frame with SDL's performance counter and,
// when engine::Application::targetFrameRate() is above 0, waits out the rest of the frame so
// the game runs no faster than that (vsync may make it slower; the cap never speeds it up).
// The wait sleeps (never spins) until the frame is due; it wakes a fraction of a
// millisecond late at most.

#include <cstdint>

namespace engine {

class FramePacer {
 public:
  FramePacer();
  // Restarts the clock (after a pause in the background, so the first frame back is not one
  // long step).
  void Reset();
  // Seconds since the previous call (or Reset), after waiting for the cap `targetFps`
  // (<= 0: no cap). Never negative.
  float NextFrame(int targetFps);
  // Seconds from the counter's start, for logs and benchmarks.
  double Now() const;

 private:
  uint64_t m_Frequency = 1;
  uint64_t m_Last = 0;
};

}  // namespace engine
