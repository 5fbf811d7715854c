#pragma once
// Frame timing for the window loop: measures each frame on its clock (SDL's performance
// counter unless a test gives its own) and, when engine::Application::targetFrameRate() is
// above 0, waits out the rest of the frame so the game runs no faster than that (vsync may
// make it slower; the cap never speeds it up). The wait sleeps (never spins) until the frame
// is due; it wakes a fraction of a millisecond late at most.

#include <cstdint>

namespace engine {

class FramePacer {
 public:
  // What the pacer reads and waits on. Tests give a clock of their own, so nothing waits
  // on real time.
  class Clock {
   public:
    virtual ~Clock() = default;
    virtual uint64_t frequency() const = 0;  // ticks per second, above 0
    virtual uint64_t Now() = 0;              // ticks, never decreasing
    virtual void Sleep(uint64_t microseconds) = 0;
  };
  // SDL's performance counter, and a precise sleep of the thread.
  static Clock& SdlClock();

  // `clock` null: SdlClock(). A clock given here must outlive the pacer.
  explicit FramePacer(Clock* clock = nullptr);
  // Restarts the clock (after a pause in the background, so the first frame back is not one
  // long step).
  void Reset();
  // Seconds since the previous call (or Reset), after waiting for the cap `targetFps`
  // (<= 0: no cap). Never negative.
  float NextFrame(int targetFps);
  // For a loop that cannot wait (a web page, whose frames the browser calls): the seconds
  // since the previous frame when a frame under the cap `targetFps` is due, else -1 and
  // nothing changes. A frame counts as due up to k_EarlySeconds before its time, so a 30 fps
  // cap on a 60 Hz display runs every second frame despite the display's jitter.
  float NextFrameIfDue(int targetFps);
  static constexpr double k_EarlySeconds = 0.004;
  // Seconds from the clock's start, for logs and benchmarks.
  double Now() const;

 private:
  Clock* m_Clock;
  uint64_t m_Frequency = 1;
  uint64_t m_Last = 0;
};

}  // namespace engine
