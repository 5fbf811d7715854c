#pragma once
// Every sound effect of the game, synthesized (no sound files): the runner's character and
// pickups, the power-ups, the track's obstacles, the menus' buttons and the start
// countdown. All scenes take their effects from here, so the game has one sound set.
//
// Mono clips at 32 kHz, peaks between 0.25 and 0.5 so they sit over the music (the loops
// that run under a whole stretch of play lower, 0.13 to 0.2). Loops (the
// power-ups' and the obstacles' running sounds) are whole numbers of their own cycles and
// have no seam. Each clip is rendered once per process (SoundBank): in the background from
// the game's start, or when first asked for.

#include <span>

#include "platform/audio/AudioClip.h"

struct SoundRecipe;

class GameSounds {
 public:
  // ---- the runner's character ----
  static engine::AudioClipPtr Jump();        // a springy rising blip, 0.3 s
  static engine::AudioClipPtr Slide();       // a falling swish with a soft thud, 0.5 s
  static engine::AudioClipPtr LaneChange();  // a quick rising whoosh, 0.3 s
  static engine::AudioClipPtr Hit();         // a thump and a low bonk, 0.45 s
  static engine::AudioClipPtr Death();       // a thud and a sinking three-note wail, 1.5 s
  // The second character's voice: the same gestures, higher and quicker.
  static engine::AudioClipPtr RaccoonJump();
  static engine::AudioClipPtr RaccoonHit();
  static engine::AudioClipPtr RaccoonDeath();

  // ---- pickups and power-ups ----
  static engine::AudioClipPtr Fishbone();        // a bright two-note ping, 0.2 s
  static engine::AudioClipPtr Premium();         // a rising four-bell sparkle, 0.8 s
  static engine::AudioClipPtr PowerUpUse();      // a quick fanfare arpeggio, 0.45 s
  static engine::AudioClipPtr MagnetLoop();      // a beating electric hum, loops (1 s)
  static engine::AudioClipPtr DoublerLoop();     // a plucked four-note figure, loops (1 s)
  static engine::AudioClipPtr InvincibleLoop();  // a twinkling bell shimmer, loops (0.8 s)
  static engine::AudioClipPtr LifeJingle();      // a rising major fanfare, 1 s

  // ---- the track ----
  static engine::AudioClipPtr Crash();   // a bang with a metal ring, 0.5 s
  static engine::AudioClipPtr Rumble();  // a low wobbling rumble, loops (1 s)
  static engine::AudioClipPtr Roll();    // a barrel's rolling clatter, loops (0.5 s)

  // ---- screens ----
  static engine::AudioClipPtr Click();      // a soft wooden tock for every button, 0.07 s
  // The start countdown: a tick for 4, beeps for 3, 2, 1 and a bright "go", placed for a
  // clip that starts 0.5 s after the countdown shows 5 (the countdown falls by 1.5 a
  // second); 4 s long, the last second silent.
  static engine::AudioClipPtr Countdown();

  // Every recipe here, for rendering in the background.
  static std::span<SoundRecipe* const> All();
};
