#pragma once
// The settings' volume sliders and the mixer's levels: a slider's 0..1 maps linearly onto
// -80..0 dB (0 is silence, 0.5 is -40 dB, 1 is the full level), and back.

class VolumeScale {
 public:
  static constexpr float k_MinVolume = -80.0f;  // dB at the slider's 0

  // -80 x (1 - value); the value is kept within 0..1 (a NaN counts as 0).
  static float ToDecibels(float sliderValue);
  // value / 80 + 1, kept within 0..1 (a level above 0 dB shows full, a NaN empty).
  static float ToSlider(float decibels);
};
