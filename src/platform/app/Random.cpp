#include "platform/app/Random.h"

#include <chrono>

namespace engine {
namespace {
// Seeded from 1 until someone calls InitState, so an unseeded run is still repeatable.
Random::State g_State{1u, 1812433254u, 3713081631u, 1900727105u};
}  // namespace

void Random::InitState(int32_t seed) {
  // Knuth's multiplicative spread of one word into four; xorshift needs a non-zero state,
  // which this gives for every seed because the later words get +1.
  uint32_t s = static_cast<uint32_t>(seed);
  g_State.x = s;
  g_State.y = g_State.x * 1812433253u + 1u;
  g_State.z = g_State.y * 1812433253u + 1u;
  g_State.w = g_State.z * 1812433253u + 1u;
}

int32_t Random::ClockSeed() {
  const auto ticks =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count() /
      100;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks)));
}

uint32_t Random::Next() {
  uint32_t t = g_State.x ^ (g_State.x << 11);
  g_State.x = g_State.y;
  g_State.y = g_State.z;
  g_State.z = g_State.w;
  g_State.w = g_State.w ^ (g_State.w >> 19) ^ t ^ (t >> 8);
  return g_State.w;
}

float Random::value() {
  // 23 bits over 2^23 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f;
}

int32_t Random::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int32_t>(min + static_cast<int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
  float t = value();
  return min + (max - min) * t;
}

Random::State Random::state() { return g_State; }

}  // namespace engine
