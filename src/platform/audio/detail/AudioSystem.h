#pragma once
// The frame-thread half of the sound system of one engine (see AudioMixerEngine for the
// audio-thread half). Sections: device boundary, voices, output groups, listener, frame.
//
// Sources turn their calls (Play, Stop, PlayOneShot, ...) into commands at once; at the end
// of every frame the system also sends what changed since the last frame (source volume,
// pitch, mute, group levels, listener pause and volume) and publishes the frame's commands
// in one go. Then:
//   headless   it advances the mixer by the frame's real (unscaled) time without producing
//              samples, so clips end, delays run out and positions move as on a device;
//   device     after AttachDevice the device's audio thread calls mixerEngine().Mix from
//              its callback; the frame thread never waits for it.
// Clips stay referenced here until the audio side has confirmed it let go of them, so a
// clip dropped by the game mid-sound is never freed under the mixer.
// Steady-state frames allocate nothing.
//
// Wiring a device (the SDL backend):
//   1. open the device for interleaved float stereo; take `AudioMixerEngine* m =
//      &AudioSystem::Get().mixerEngine()` on the frame thread and give it to the callback as
//      its user data (never call Get() or Engine::current() from the audio thread);
//   2. AttachDevice(obtained rate), then start the callback; in it: m->Mix(out, frames);
//   3. on shutdown close the device (SDL_CloseAudioDevice waits for the callback), then
//      DetachDevice(), before the engine is destroyed.
// Commands wait in a ring of 4095 until the next callback. If the device is paused while
// frames go on (focus lost), detach it: pause it, lock and unlock it (so no callback is
// running), then DetachDevice(); the frame then keeps time and drains the ring itself.
// AttachDevice again before un-pausing. A ring that fills up drops commands (logged).

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/audio/detail/AudioSystem.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/detail/AudioMixerEngine.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  static AudioSystem& Get();   // of the current engine (created on first use)
  static AudioSystem* Find();  // null when there is no engine or no audio system yet

  // ---- device boundary ----
  // From now on a device thread mixes at `sampleRate` by calling mixerEngine().Mix; the
  // frame stops keeping time itself. Call before the device starts its callbacks.
  void AttachDevice(int sampleRate);
  // Back to headless time keeping. The device must have stopped calling Mix (close or lock
  // the device first). Also required before the engine is destroyed.
  void DetachDevice();
  bool deviceAttached() const { return m_Device; }
  AudioMixerEngine& mixerEngine() { return m_Mixer; }
  const AudioMixerEngine& mixerEngine() const { return m_Mixer; }
  int sampleRate() const { return m_Mixer.sampleRate(); }

  // ---- voices (used by AudioSource) ----
  // A free voice, or -1 (with a warning) when all are busy.
  int AcquireVoice(bool oneShot);
  // Next generation for a command on `voice`.
  uint32_t NextGeneration(int voice) { return ++m_Slots[static_cast<size_t>(voice)].generation; }
  // The clip `voice` plays from the command of generation `gen` on; the one it replaces is
  // kept until the audio side has applied that command.
  void HoldClip(int voice, const AudioClipPtr& clip, uint32_t gen);
  // The main voice of a source that goes away: stops it and its one-shots; the slot is free
  // for reuse at once (commands stay ordered).
  void ReleaseVoice(int voice);
  // Stages a command; false (and an error line, once per frame) when the ring is full.
  bool Send(const AudioCommand& c);

  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  const std::vector<AudioSource*>& sources() const { return m_Sources; }

  // ---- output groups ----
  // Slot for a group's chain gain (kNoGroup for null, or when all slots are taken).
  int GroupSlot(const AudioMixerGroupPtr& group);

  // ---- listener ----
  bool pause() const { return m_Pause; }
  void setPause(bool p) { m_Pause = p; }
  void setVolume(float v) { m_Volume = v < 0 ? 0 : v; }

  // ---- capture (headless) ----
  // While capturing, the headless frames mix real samples and keep them (interleaved
  // stereo at sampleRate()); with a device attached nothing is kept.
  void StartCapture(float expectedSeconds);
  void StopCapture() { m_Capturing = false; }
  const std::vector<float>& captured() const { return m_Captured; }

  // ---- frame ----
  // Sends what changed and publishes. EndFrame calls it; tests that mix by hand may too.
  void Flush();
  void EndFrame(float unscaledDt) override;

 private:
  struct Slot {
    bool used = false;
    bool oneShot = false;
    uint32_t generation = 0;
    AudioClipPtr clip;
  };
  struct Retired {
    int voice;
    uint32_t generation;  // freed once the voice's status reaches it
    AudioClipPtr clip;
  };
  void Reclaim();
  void FreeSlot(int voice);

  AudioMixerEngine m_Mixer;
  bool m_Device = false;
  double m_FrameCarry = 0;  // output frames owed to the headless advance
  std::array<Slot, audio::kMaxVoices> m_Slots{};
  std::array<int16_t, audio::kMaxVoices> m_Free{};
  int m_FreeCount = 0;
  std::vector<Retired> m_Retired;
  std::vector<AudioSource*> m_Sources;
  std::array<AudioMixerGroupPtr, audio::kMaxGroups> m_Groups{};
  std::array<float, audio::kMaxGroups> m_SentGroupGain{};
  int m_GroupCount = 0;
  bool m_Pause = false, m_SentPause = false;
  float m_Volume = 1.0f, m_SentVolume = 1.0f;
  bool m_Capturing = false;
  std::vector<float> m_Captured;
  bool m_QueueFullLogged = false;
  bool m_VoicesFullLogged = false;
  bool m_GroupsFullLogged = false;  // once per engine: the same groups are asked every frame
};

}  // namespace engine
