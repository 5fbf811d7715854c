#include "content/runner/RunnerSounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr int kRate = 22050;

// Frequency at time fraction u (0..1), amplitude envelope, noise share.
struct Voice {
  float seconds;
  float f0, f1;          // sweep start and end, Hz
  float noise = 0.0f;    // share of noise in the mix, 0..1
  float attack = 0.01f;  // seconds
  float volume = 0.5f;
};

AudioClipPtr Synth(const char* name, std::initializer_list<Voice> voices) {
  float total = 0;
  for (const Voice& v : voices) total += v.seconds;
  std::vector<float> out(static_cast<size_t>(total * kRate) + 1, 0.0f);
  uint32_t noiseState = 0x9E3779B9u;
  size_t start = 0;
  for (const Voice& v : voices) {
    const size_t n = static_cast<size_t>(v.seconds * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float u = t / v.seconds;
      const float f = v.f0 + (v.f1 - v.f0) * u;
      phase += 2.0 * 3.14159265358979 * f / kRate;
      noiseState ^= noiseState << 13;
      noiseState ^= noiseState >> 17;
      noiseState ^= noiseState << 5;
      const float noise = static_cast<float>(noiseState) / 4294967295.0f * 2.0f - 1.0f;
      const float tone = static_cast<float>(std::sin(phase));
      const float env = std::min(1.0f, t / v.attack) * (1.0f - u) * (1.0f - u);
      out[start + i] += v.volume * env * ((1.0f - v.noise) * tone + v.noise * noise);
    }
    start += n;
  }
  return AudioClip::FromSamples(name, std::move(out), 1, kRate);
}

}  // namespace

AudioClipPtr RunnerSounds::Jump() {
  static const AudioClipPtr c = Synth("Jump", {{0.22f, 320, 760}});
  return c;
}
AudioClipPtr RunnerSounds::Slide() {
  static const AudioClipPtr c = Synth("Slide", {{0.30f, 180, 90, 0.8f, 0.05f, 0.35f}});
  return c;
}
AudioClipPtr RunnerSounds::Hit() {
  static const AudioClipPtr c = Synth("Hit", {{0.25f, 140, 60, 0.5f, 0.005f, 0.7f}});
  return c;
}
AudioClipPtr RunnerSounds::Death() {
  static const AudioClipPtr c = Synth("Death", {{0.15f, 150, 70, 0.6f, 0.005f, 0.7f},
                                                 {0.7f, 520, 180, 0.0f, 0.02f, 0.5f}});
  return c;
}
AudioClipPtr RunnerSounds::Coin() {
  static const AudioClipPtr c = Synth("Coin", {{0.05f, 1320, 1320}, {0.12f, 1760, 1760}});
  return c;
}
AudioClipPtr RunnerSounds::Premium() {
  static const AudioClipPtr c = Synth("Premium", {{0.12f, 880, 880}, {0.3f, 1320, 1320}});
  return c;
}
AudioClipPtr RunnerSounds::PowerUpUse() {
  static const AudioClipPtr c =
      Synth("PowerUpUse", {{0.08f, 523, 523}, {0.08f, 659, 659}, {0.08f, 784, 784}, {0.2f, 1046, 1046}});
  return c;
}
