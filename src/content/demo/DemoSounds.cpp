/*
 * Computes the demo's short mono sounds as decaying sine waves. Each is built on its first request
 * and kept in a static, so later calls return the same clip.
 */
#include "content/demo/DemoSounds.h"

#include <cmath>
#include <vector>

using namespace engine;

AudioClipPtr DemoSounds::Sweep(const char* name, float f0, float f1, float seconds, float volume) {
  constexpr int kRate = 44100;
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> s(static_cast<size_t>(n));
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float f = f0 + (f1 - f0) * t;
    // Summing the phase step by step keeps the wave continuous while the frequency moves.
    phase += 2.0 * 3.14159265358979 * f / kRate;
    const float attack = std::fmin(1.0f, static_cast<float>(i) / (0.005f * kRate));
    // The decay follows the share of the clip played, so any length ends near 2% of full level.
    // The 5 ms attack avoids a click.
    const float env = attack * std::exp(-4.0f * t);
    s[static_cast<size_t>(i)] = volume * env * static_cast<float>(std::sin(phase));
  }
  return AudioClip::FromSamples(name, std::move(s), 1, kRate);
}

AudioClipPtr DemoSounds::Blip() {
  static AudioClipPtr clip = Sweep("Blip", 520, 880, 0.09f, 0.35f);
  return clip;
}

AudioClipPtr DemoSounds::Jump() {
  static AudioClipPtr clip = Sweep("Jump", 300, 900, 0.25f, 0.35f);
  return clip;
}

AudioClipPtr DemoSounds::Chime() {
  static AudioClipPtr clip = [] {
    constexpr int kRate = 44100;
    const int n = kRate / 4;
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float f = t < 0.07f ? 1318.5f : 1760.0f;  // E6 then A6
      // Here the decay runs in seconds, leaving about 5% at the end of the quarter second.
      s[static_cast<size_t>(i)] = 0.25f * std::exp(-12.0f * t) * std::sin(2.0f * 3.14159265f * f * t);
    }
    return AudioClip::FromSamples("Chime", std::move(s), 1, kRate);
  }();
  return clip;
}
