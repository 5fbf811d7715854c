// The frame pacer on a clock of the test's own: the cap sleeps out the rest of a frame,
// never stretches a long frame, and a reset starts the next frame's time afresh; a page's
// frames (which cannot wait) run only when due; the window loop measures and caps its
// frames with it.

#include <gtest/gtest.h>

#include <cstdint>

#include "WindowFixture.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/sdl/FramePacer.h"

using namespace engine;

namespace {

// Microsecond ticks. Every reading takes `readCost` ticks; a sleep takes exactly what it
// asks for.
class FakeClock final : public FramePacer::Clock {
 public:
  uint64_t frequency() const override { return 1000000; }
  uint64_t Now() override {
    t += readCost;
    return t;
  }
  void Sleep(uint64_t us) override {
    t += us;
    slept += us;
  }
  uint64_t t = 5000000;
  uint64_t readCost = 20;
  uint64_t slept = 0;  // microseconds
};

}  // namespace

TEST(FramePacer, CapsTheFrameOnItsClock) {
  struct Case {
    const char* name;
    int fps;
    uint64_t workMicros;  // the frame's own time before NextFrame
    double minSeconds, maxSeconds;
    bool sleeps;
  };
  const Case cases[] = {
      {"no cap", 0, 12000, 0.012, 0.0121, false},
      {"a negative cap is no cap", -1, 12000, 0.012, 0.0121, false},
      {"20 fps waits out the frame", 20, 10000, 0.050, 0.0501, true},
      {"60 fps", 60, 2000, 1.0 / 60, 1.0 / 60 + 0.0001, true},
      {"a long frame is not stretched", 20, 80000, 0.080, 0.0801, false},
      {"half a millisecond left is slept too", 20, 49500, 0.050, 0.0501, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    FramePacer pacer(&clock);
    clock.t += c.workMicros;
    const float dt = pacer.NextFrame(c.fps);
    EXPECT_GE(dt, c.minSeconds - 2e-6);
    EXPECT_LE(dt, c.maxSeconds + 1e-6);
    EXPECT_EQ(clock.slept > 0, c.sleeps);
    // The next frame is measured from where this one ended.
    clock.t += 3000;
    EXPECT_NEAR(pacer.NextFrame(0), 0.003, 0.0001);
  }
}

TEST(FramePacer, ResetStartsTheNextFrameAfresh) {
  FakeClock clock;
  FramePacer pacer(&clock);
  clock.t += 30 * 1000000ull;  // half a minute in the background
  pacer.Reset();
  clock.t += 4000;
  EXPECT_NEAR(pacer.NextFrame(0), 0.004, 0.0001);
  EXPECT_NEAR(pacer.Now(), clock.t / 1e6, 1e-3);
}

TEST(FramePacer, APageFrameRunsOnlyWhenDueAndNeverWaits) {
  // Animation frames of a display (microseconds apart) under a cap: which of them run.
  struct Case {
    const char* name;
    int fps;
    uint64_t displayMicros;
    int ranOfTwelve;  // frames run of the twelve animation frames after the first
  };
  const Case cases[] = {
      {"no cap: every frame", 0, 16667, 12},
      {"30 fps on 60 Hz: every second frame", 30, 16667, 6},
      {"30 fps on 60 Hz a little early", 30, 16400, 6},
      {"30 fps on 144 Hz: every fifth frame", 30, 6944, 2},
      {"60 fps on 60 Hz: every frame", 60, 16667, 12},
      {"a display slower than the cap: every frame", 60, 33333, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    clock.readCost = 0;
    FramePacer pacer(&clock);
    int ran = 0, last = -1;
    double ranSeconds = 0;
    for (int i = 0; i < 12; ++i) {
      clock.t += c.displayMicros;
      const float dt = pacer.NextFrameIfDue(c.fps);
      if (dt >= 0) {
        ++ran;
        last = i;
        ranSeconds += dt;
      }
    }
    EXPECT_EQ(ran, c.ranOfTwelve);
    EXPECT_EQ(clock.slept, 0u);
    // The frames that ran account for all the time up to the last of them: a skipped frame's
    // time goes to the next frame that runs.
    EXPECT_NEAR(ranSeconds, (last + 1) * c.displayMicros / 1e6, 1e-5);
  }
}

namespace {
class PacedWindowTest : public window_test::WindowTest {
 protected:
  PacedWindowTest() { clock = &m_Clock; }
  FakeClock m_Clock;
};
}  // namespace

TEST_F(PacedWindowTest, TheLoopMeasuresAndCapsItsFramesOnTheClock) {
  Application::SetVSyncCount(0);
  Application::SetTargetFrameRate(20);
  ASSERT_TRUE(m_Backend->Step());
  const uint64_t before = m_Clock.t;
  ASSERT_TRUE(m_Backend->Step());
  EXPECT_GE(m_Clock.t - before, 50000u);
  EXPECT_GT(m_Clock.slept, 0u);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.05f, 0.0005f);
  Application::SetTargetFrameRate(-1);
  Application::SetVSyncCount(1);
}
