#pragma once
// The runner's sound effects, synthesised once per process (no sound files): the
// character's jump, hit and death, the slide, fishbone and premium pickups and the power-up
// use. Short mono clips at 22050 Hz, made with a fixed noise seed so they never change.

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
};
