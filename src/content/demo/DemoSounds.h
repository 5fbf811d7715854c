#pragma once
// Short synthesized sounds for the window demo (mono, 44.1 kHz): a rising blip for a lane
// change, a falling sweep for a jump and a bright two-note chime for a fishbone.

#include "platform/audio/AudioClip.h"

class DemoSounds {
 public:
  static engine::AudioClipPtr Blip();
  static engine::AudioClipPtr Jump();
  static engine::AudioClipPtr Chime();

 private:
  // A sine sweep from f0 to f1 Hz over `seconds`, with a short attack and an exponential
  // decay, at `volume` (0..1).
  static engine::AudioClipPtr Sweep(const char* name, float f0, float f1, float seconds, float volume);
};
