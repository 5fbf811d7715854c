#pragma once
// The one global uniform random generator: xorshift128 seeded from a 32-bit seed, so the
// same seed gives the same sequence on every machine and compiler. Until it is seeded it
// starts from a fixed state (the game seeds it from the clock at start-up, tools and tests
// from their own seeds).

#include <cstdint>

namespace engine {

class Random {
 public:
  struct State {
    uint32_t x, y, z, w;
  };

  static void InitState(int32_t seed);
  // A seed from the wall clock (the low 32 bits of its 100-nanosecond ticks): one that only
  // has to differ from start to start and from run to run.
  static int32_t ClockSeed();
  // A float in [0, 1], both ends included.
  static float value();
  // An integer in [min, max): the upper bound is excluded. Returns min when max <= min.
  static int32_t Range(int32_t min, int32_t max);
  // A float in [min, max], both bounds included.
  static float Range(float min, float max);

  static State state();

 private:
  static uint32_t Next();
};

}  // namespace engine
