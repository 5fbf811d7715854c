#pragma once
// The persistent music player: the one owner of the game's audio mixer and of the music's
// layers ("stems"), which loop in sync on their own audio sources. Made in the first scene
// and kept across scene loads; a second one (a scene that carries one loaded again, or
// another scene's) destroys itself on creation.
//
// On creation it sets the target frame rate to 30 frames per second and lifts the global
// audio pause. Before its first frame it loads the player data and puts the saved volumes
// into the mixer (on a first start it saves the mixer's own levels instead; see Start),
// then restarts the stems. Screens swap stem 0 (the main theme) through SetMainTheme; the
// track manager calls UpdateVolumes every frame of a run, and each stem fades in once the
// speed ratio reaches its startingSpeedRatio and out again below it (0.5 volume a second).
// Stems are never stopped, only silenced.
//
// Sections: the stems and the mixer; operations; engine moments.

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

class MusicPlayer final : public engine::Behaviour {
  ENGINE_COMPONENT(MusicPlayer)
 public:
  // The mixer's exposed levels, in decibels.
  static constexpr const char* k_MasterVolumeName = "MasterVolume";
  static constexpr const char* k_MusicVolumeName = "MusicVolume";
  static constexpr const char* k_MasterSFXVolumeName = "MasterSFXVolume";
  // Saved levels outside this range (or not numbers) are not put into the mixer: it keeps
  // its own level for them. -80 dB is silence, 0 dB the settings' loudest.
  static constexpr float k_LowestSavedVolume = -80.0f;
  static constexpr float k_HighestSavedVolume = 0.0f;
  static constexpr int k_TargetFrameRate = 30;
  static constexpr float k_StemStartDelay = 0.05f;  // seconds between starting and sounding
  static constexpr float k_FadePerSecond = 0.5f;    // source volume per second of a fade

  struct Stem {
    engine::Handle<engine::AudioSource> source;  // plays this layer; may be null (silent)
    engine::AudioClipPtr clip;                   // heard after the next RestartAllStems
    float startingSpeedRatio = 0.0f;             // heard from this speed ratio; <= 0: always
  };

  // The live instance; null before the first one is created and after it is gone.
  static MusicPlayer* instance() { return s_Instance.get(); }

  // ---- the stems and the mixer (authored) ----
  engine::AudioMixerPtr mixer;  // with the three exposed levels and the groups; may be null
  std::vector<Stem> stems;      // index 0 is the main theme
  float maxVolume = 0.1f;       // source volume of a stem that is fully in

  // ---- operations ----
  // stems[index].clip; null past the last stem. `index` must not be negative (null then).
  engine::AudioClipPtr GetStem(int32_t index) const;
  // Puts `clip` in stems[index] (heard after the next RestartAllStems). Past the last stem:
  // the error "Trying to set an undefined stem" and nothing changes.
  void SetStem(int32_t index, engine::AudioClipPtr clip);
  // Every stem starts its clip in the same frame, silent; 0.05 s later the stems heard
  // from the start (startingSpeedRatio <= 0) go to maxVolume, the others stay silent.
  engine::Task RestartAllStems();
  // Moves each stem's volume toward maxVolume (speed ratio reached) or 0 by at most
  // 0.5 x the frame time.
  void UpdateVolumes(float currentSpeedRatio);
  // What a screen does when it is entered: when stem 0 does not hold `theme` already, puts
  // it there and restarts all stems (a task on this player). False when nothing changed.
  bool SetMainTheme(const engine::AudioClipPtr& theme);

  // ---- engine moments ----
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Puts the player data's saved levels into the mixer, or on a first start the mixer's
  // levels into the player data (and saves).
  void RestoreVolumes();

  static engine::Handle<MusicPlayer> s_Instance;
};
