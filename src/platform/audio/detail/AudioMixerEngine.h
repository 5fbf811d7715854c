#pragma once
// The audio-thread half of the sound system: the voices that play and the code that mixes
// them into interleaved float stereo.
//
// Sections: commands (frame thread -> audio thread), voice status (audio -> frame),
// mixing.
//
// Threading: exactly one thread produces commands (the frame thread, through AudioSystem)
// and exactly one thread calls Mix (the SDL audio callback, or the frame thread itself when
// headless). Commands cross a lock-free single-producer/single-consumer ring, published once
// per frame; the voices' positions and states come back through atomics, one status record
// per voice. Neither side waits for the other, and Mix never allocates.
//
// A voice plays one clip: the main voice of an AudioSource, or a one-shot owned by one
// (stopping, pausing or releasing the owner does the same to its one-shots, and the owner's
// volume, pitch, pan, mute and group apply to them).
// Per output frame a playing voice reads its clip at `position` (clip frames, linear
// interpolation) and advances by pitch x clip rate / output rate; mono clips feed both
// sides, the first two channels of wider ones feed left and right. Gain = source volume x
// one-shot scale x group chain gain x listener volume (0 when muted); it ramps linearly over
// a mixed block when it changes, so level changes do not click. The global pause freezes
// every voice (position and delay) except those that ignore it.
// Mix(nullptr, n) runs the same bookkeeping without producing samples: the headless
// backend keeps time with it.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/audio/detail/AudioMixerEngine.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/VoiceParams.h"
#include "platform/audio/detail/SpscQueue.h"

namespace engine {

namespace audio {
constexpr int kMaxVoices = 128;
constexpr int kMaxGroups = 64;
constexpr int kCommandCapacity = 4096;
}  // namespace audio

struct AudioCommand {
  enum class Type : uint8_t {
    Play,          // start the clip on `voice` (replaces what it played)
    OneShot,       // start the clip on free voice `voice`, owned by `owner`
    Stop,          // stop `voice` and its one-shots
    Pause,         // flag: pause (true) / resume (false) `voice` and its one-shots
    Seek,          // position := `position` clip frames
    Params,        // new params for `voice` (and the shaping part for its one-shots)
    Release,       // stop `voice` and its one-shots: the owner is gone
    GroupGain,     // chain gain of group slot `voice` := `value`
    GlobalPause,   // flag
    ListenerVolume // value
  };
  Type type = Type::Stop;
  bool flag = false;
  int16_t voice = 0;
  int16_t owner = -1;
  uint32_t generation = 0;      // acknowledged in the voice status once applied
  const float* samples = nullptr;  // clip data (interleaved); kept alive by the frame side
  int32_t frames = 0;
  int16_t channels = 1;
  int32_t frequency = 44100;
  double position = 0;          // clip frames (Play: start, Seek: target)
  double delaySeconds = 0;      // Play: silence before it starts
  float value = 1.0f;           // OneShot: volume scale; GroupGain, ListenerVolume
  VoiceParams params;
};

// What the audio side last reported about one voice. Written by the mixing thread after
// each Mix, read by the frame thread at any time.
struct VoiceStatus {
  std::atomic<uint32_t> generation{0};  // last command applied (release-stored last)
  std::atomic<uint8_t> state{0};        // VoiceState
  std::atomic<double> position{0};      // clip frames
};

class AudioMixerEngine {
 public:
  explicit AudioMixerEngine(int sampleRate = 48000);
  AudioMixerEngine(const AudioMixerEngine&) = delete;
  AudioMixerEngine& operator=(const AudioMixerEngine&) = delete;

  // Output frames per second. Set it before mixing starts (the device's rate).
  int sampleRate() const { return m_SampleRate; }
  void setSampleRate(int rate);

  // ---- commands (producer side) ----
  bool Push(const AudioCommand& c) { return m_Queue.TryPush(c); }
  void Publish() { m_Queue.Publish(); }

  // ---- voice status (frame side) ----
  const VoiceStatus& status(int voice) const { return m_Status[static_cast<size_t>(voice)]; }

  // ---- mixing (consumer side) ----
  // Applies the published commands, then writes `frames` interleaved stereo frames to `out`
  // (2 x frames floats, overwritten, clipped to [-1, 1]), or only advances when out is null.
  void Mix(float* out, int frames);

  // Voices currently not idle (consumer side; for tests and diagnostics).
  int activeVoiceCount() const;

 private:
  struct Voice {
    VoiceState state = VoiceState::Idle;
    VoiceState resumeState = VoiceState::Playing;  // what a paused voice returns to
    uint32_t generation = 0;
    const float* samples = nullptr;
    int32_t frames = 0;
    int16_t channels = 1;
    int16_t owner = -1;
    int32_t frequency = 44100;
    double position = 0;
    double delayFrames = 0;       // output frames of silence left
    float scale = 1.0f;           // one-shot volume scale
    float lastGainL = -1.0f;      // gain used at the end of the last block (-1: none yet)
    float lastGainR = -1.0f;
    VoiceParams params;
  };
  void Apply(const AudioCommand& c);
  void ForOwned(int voice, void (*f)(Voice&, const AudioCommand&), const AudioCommand& c);
  void MixVoice(Voice& v, float* out, int frames);
  void Publish(int voice);

  int m_SampleRate;
  bool m_GlobalPause = false;
  float m_ListenerVolume = 1.0f;
  std::array<float, audio::kMaxGroups> m_GroupGain{};
  std::array<Voice, audio::kMaxVoices> m_Voices{};
  std::array<VoiceStatus, audio::kMaxVoices> m_Status{};
  SpscQueue<AudioCommand, audio::kCommandCapacity> m_Queue;
};

}  // namespace engine
