#pragma once
// The runner's sound effects, synthesised once per process (no sound files): the
// characters' jumps, hits and deaths, the slide, fishbone and premium pickups, the power-up
// use and the sounds of the active power-ups (loops played on the rig's looping power-up
// source: each ends where it starts, so it repeats without a click). Short mono clips at
// 22050 Hz, made with a fixed noise seed so they never change.

#include "platform/audio/AudioClip.h"

class RunnerSounds {
 public:
  static engine::AudioClipPtr Jump();        // a rising chirp
  static engine::AudioClipPtr Slide();       // a soft swish
  static engine::AudioClipPtr Hit();         // a dull thump
  static engine::AudioClipPtr Death();       // a falling wail
  static engine::AudioClipPtr Coin();        // a bright blip
  static engine::AudioClipPtr Premium();     // a two-note chime
  static engine::AudioClipPtr PowerUpUse();  // a short rising arpeggio

  // While a power-up runs.
  static engine::AudioClipPtr MagnetLoop();      // a low wavering hum, 1 s
  static engine::AudioClipPtr DoublerLoop();     // a plucked four-note figure, 1 s
  static engine::AudioClipPtr InvincibleLoop();  // a bright two-note shimmer, 0.64 s
  static engine::AudioClipPtr LifeJingle();      // a rising fanfare, 1 s

  // The raccoon's own voice.
  static engine::AudioClipPtr RaccoonJump();   // a quick double chirp
  static engine::AudioClipPtr RaccoonHit();    // a squeak over a thud
  static engine::AudioClipPtr RaccoonDeath();  // a falling trill
};
