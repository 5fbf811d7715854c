#pragma once
// The track's sound effects, synthesised once per process (no sound files): the crash an
// obstacle makes when it is hit, the rumble of a patrolling bin and the roll of a barrel
// coming down the track (both loop). Mono clips at 22050 Hz with a fixed noise seed.

#include "platform/audio/AudioClip.h"

class TrackSounds {
 public:
  static engine::AudioClipPtr Crash();   // a short noisy bang
  static engine::AudioClipPtr Rumble();  // a low wobbling rumble, loops
  static engine::AudioClipPtr Roll();    // a rolling clatter, loops
};
