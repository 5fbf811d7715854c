#pragma once
// A sound emitter on an object: plays its clip (looping or once, delayed or at once) and
// any number of overlapping one-shots, through its output mixer group.
//
// Semantics the game relies on:
// - Play() restarts the clip from the start (or from a `time` set while stopped); on a
//   paused source it resumes instead. PlayDelayed(s) starts after s seconds of real time.
// - isPlaying() is true from Play/PlayDelayed until Stop, until a non-looping clip has
//   played to its end, and false while paused; one-shots do not count.
// - PlayOneShot(clip, scale) plays over whatever plays, at volume x scale; Stop() and
//   Pause() also stop and pause the source's one-shots, and volume/pitch/mute/group changes
//   apply to them.
// - time() is the playback position in seconds of the clip; setting it while playing seeks.
// - The global pause (AudioListener::setPause) freezes every source except those with
//   ignoreListenerPause.
// - Only a live source (enabled, on an active object) plays; with playOnAwake it plays its
//   clip whenever it becomes live. It stops (one-shots too) when it stops being live.
// State changes reach the mixer at the end of the frame; queries answer at once from what
// was asked until the mixer has caught up.

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/VoiceParams.h"
#include "platform/core/Behaviour.h"

namespace engine {

class AudioSource final : public Behaviour {
  ENGINE_COMPONENT(AudioSource)
 public:
  AudioSource() = default;

  AudioClipPtr clip;        // may be null (Play then does nothing)
  float volume = 1.0f;      // linear, clamped to 0..1 when used
  float pitch = 1.0f;       // rate factor, clamped to 0..3 when used (0 is silent)
  float panStereo = 0.0f;   // -1 left .. 1 right
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;
  AudioMixerGroupPtr outputAudioMixerGroup;  // null: straight to the output

  void Play();
  void PlayDelayed(float delaySeconds);
  // A null clip logs an error and plays nothing.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const;
  // True while paused by Pause() (not by the global pause).
  bool isPaused() const { return state() == VoiceState::Paused; }
  // Seconds into the clip.
  float time() const;
  // Clamped to the clip's length; seeks when playing or paused, else sets the start of the
  // next Play.
  void setTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

  // The shaping values as sent to the mixer (clamped; group resolved to its slot).
  VoiceParams CurrentParams(class AudioSystem& sys) const;
  // Called by AudioSystem::Flush: sends Params when they changed.
  void FlushParams(class AudioSystem& sys);

 private:
  // Pauses or resumes the voice and records what the source now expects of it.
  void SendPause(bool paused);
  VoiceState state() const;
  void Begin(float delaySeconds);  // Play after `delaySeconds` of real time

  // What the mixer was asked for; a copy has the settings and is silent until played.
  struct RunState {
    int voice = -1;              // main voice while live and used, else -1
    uint32_t generation = 0;     // of the last state command sent
    VoiceState expected = VoiceState::Idle;  // state that command asked for
    float expectedTime = 0;      // position (s) that command implies
    float startTime = 0;         // seconds: where the next Play starts (time set while stopped)
    int playFrequency = 44100;   // of the clip last started
    int playFrames = 0;
    VoiceParams sentParams;
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
