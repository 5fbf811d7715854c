#pragma once
// Game time, read anywhere on the frame thread. Written by the engine at the start of each
// frame and around each fixed step.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds of game time this frame: the real frame time, capped at maximumDeltaTime, times
  // timeScale. Inside FixedUpdate it is the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  // 0 freezes game time, fixed steps and seconds-waits; the frame loop goes on.
  static void setTimeScale(float scale);
  // Game time since start; unscaled time since start.
  static float time();
  static float unscaledTime();
  static float timeSinceLevelLoad();
  static float fixedDeltaTime();  // 0.02
  static float maximumDeltaTime();  // 1/3
  static float fixedTime();
  static int32_t frameCount();
};

}  // namespace engine
