#pragma once
// The game's music, synthesized (no sound files): a menu theme, a run theme in four layers
// and the game-over theme, each a seamless loop of whole bars in stereo at 32 kHz.
//
//   menu theme   100 bpm, 8 bars (19.2 s), C major: Fmaj7 Em7 Dm7 Cmaj7 twice; electric
//                piano, round bass, brushed drums and a flute tune in the second half
//   run theme    125 bpm, 8 bars (15.36 s), A minor: Am F C G twice; the layers share tempo,
//                length and key and are mixed to add up:
//                  0 Beat     kick, clap, hats and a pulsing bass (heard from the start)
//                  1 Chords   a wide pad and off-beat stabs
//                  2 Lead     the square-wave tune with an echo
//                  3 Sparkle  sixteenth-note bell arpeggios and a shaker
//   night beat   the night street's layer 0 in place of Beat: the same tempo, bars and
//                chords, laid back (a syncopated soft kick, a rim, swung hats, a
//                walking triangle bass), so layers 1 to 3 sit on it unchanged
//   game over    80 bpm, 4 bars (12 s), A minor: Am F Dm Em; opens on a falling bell
//                sting over a low chord, then soft pads and a lone bell
//
// Each loop is rendered once per process (SoundBank), in the background from the game's
// start or when first asked for.

#include <span>

#include "platform/audio/AudioClip.h"

struct SoundRecipe;

class GameMusic {
 public:
  static constexpr int kRunLayers = 4;
  static engine::AudioClipPtr MenuTheme();
  // Layer 0 is the run's main theme (the one its screen puts in the music player's first
  // stem); 1 to 3 fade in with speed. Null for a layer past the last.
  static engine::AudioClipPtr RunLayer(int layer);
  static engine::AudioClipPtr GameOverTheme();
  static engine::AudioClipPtr NightBeat();
  // The same, but null while the loop is still being rendered (never waits).
  static engine::AudioClipPtr MenuThemeIfReady();
  static engine::AudioClipPtr RunLayerIfReady(int layer);

  // Every recipe here, in the order the game needs them (menu first).
  static std::span<SoundRecipe* const> All();
};
