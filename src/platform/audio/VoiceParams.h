#pragma once
// What an AudioSource asks of the voice that plays it: the shaping values sent to the mixer
// with Play and whenever they change, and the states a voice goes through.

#include <cstdint>

namespace engine {

namespace audio {
constexpr int kNoGroup = -1;  // a voice straight to the output, past every group
}  // namespace audio

enum class VoiceState : uint8_t { Idle, Delayed, Playing, Paused };

struct VoiceParams {
  float volume = 1.0f;   // linear, 0..1
  float pitch = 1.0f;    // playback rate factor, 0..3 (0 freezes)
  float pan = 0.0f;      // -1 left .. 1 right
  int group = audio::kNoGroup;  // slot of the output group's chain gain
  bool loop = false;
  bool mute = false;
  bool ignoreListenerPause = false;
  bool operator==(const VoiceParams&) const = default;
};

}  // namespace engine
