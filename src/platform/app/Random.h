#pragma once
// The one global uniform random generator: xorshift128 seeded from a 32-bit seed, so the
// same seed gives the same sequence on every machine and compiler.

#include <cstdint>

namespace engine {

class Random {
 public:
  struct State {
    uint32_t x, y, z, w;
  };

  static void InitState(int32_t seed);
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
