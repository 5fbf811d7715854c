#pragma once
// Recording what the mixer puts out, for tools and tests: while the engine runs headless,
// each frame's share of output (the frame's real time at the mixer's rate) is mixed for
// real and kept, so a run can be written to a sound file or measured. Frames drawn with an
// audio device attached keep nothing (the device's thread mixes them).
//
// All of the current engine; frame thread only.

#include <span>

namespace engine {

class AudioCapture {
 public:
  // Starts keeping output, forgetting what was kept before; room for `expectedSeconds` is
  // made at once (more grows as needed).
  static void Start(float expectedSeconds = 30.0f);
  static void Stop();
  // Interleaved stereo, clipped to [-1, 1], at sampleRate() frames per second.
  static std::span<const float> samples();
  static int sampleRate();
};

}  // namespace engine
