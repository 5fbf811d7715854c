#pragma once
// The game's sound set-up: the mixer, the persistent music player with its layers and the
// button clicks, and the routing of every other source into the mixer's groups.
//
// The mixer:   Master ("MasterVolume")
//                Music ("MusicVolume")     the music player's stems
//                SFX ("MasterSFXVolume")
//                  Player                  the character, its pickups and power-ups
//                  Track                   the obstacles
//                  UI                      buttons and the countdown
// All levels are authored at 0 dB (the settings' sliders start full); the balance between
// music and effects is in the music's stem volume (kMusicVolume) and the clips' levels.

#include "audio/MusicPlayer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"

class GameAudio {
 public:
  static constexpr const char* kMusicGroup = "Music";
  static constexpr const char* kEffectsGroup = "SFX";
  static constexpr const char* kPlayerGroup = "Player";
  static constexpr const char* kTrackGroup = "Track";
  static constexpr const char* kUiGroup = "UI";
  static constexpr float kMusicVolume = 0.5f;  // the music player's maxVolume
  // The speed ratios from which the run theme's layers 1 to 3 are heard (the ratio climbs
  // from 0 to 1 in 30 s of an unbroken run).
  static constexpr float kLayerSpeedRatios[3] = {0.15f, 0.4f, 0.7f};

  // Starts rendering every sound of the game on worker threads, the menu's first. The apps
  // call it before the first scene; without it each sound renders when first asked for.
  static void PrepareSounds();
  // Waits until every sound is rendered (PrepareSounds' workers rendering in parallel, this
  // thread taking any none has started). For tools whose frames run faster than real time:
  // started after this, their music sounds from the same frame in every run.
  static void WaitForSounds();
  // True once every sound is rendered; `renderSeconds` (if given) gets the time spent
  // rendering them, summed over the threads.
  static bool SoundsReady(double* renderSeconds = nullptr);
  // Seconds the frame thread has spent on sounds so far (waiting for them or making them).
  static double FrameThreadSeconds();
  // A new mixer with the groups and levels above.
  static engine::AudioMixerPtr MakeMixer();
  // The object "MusicPlayer": the music player with a new mixer, the menu theme in stem 0
  // and the run's upper layers in stems 1 to 3, each on a looping source of its own, and
  // the button clicks. Scenes with music make it first, so that routing finds it; when one
  // lives already, this copy removes itself.
  static MusicPlayer* BuildMusicPlayer();
  // Routes the audio source on `go` into `group` when `go` is created (AssignOutputChannel).
  static void Route(engine::GameObject* go, const char* group);
};
