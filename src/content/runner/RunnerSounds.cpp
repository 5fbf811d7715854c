/*
 * Computes every sound sample by sample from short tables of numbers. Synth plays swept notes one
 * after another, each with its own fade, while Loop adds up steady sine waves that fit the clip a
 * whole number of times. Each public method keeps its clip in a function-local static, so the
 * first call does the synthesis and later calls hand back the same shared clip.
 */
#include "content/runner/RunnerSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// Both generators turn seconds into sample counts with this rate and pass the same rate to the
// clip, so pitch and length stay true if it changes.
constexpr int kRate = 22050;

// Frequency at time fraction u (0..1), amplitude envelope, noise share.
struct Voice {
  float seconds;
  float f0, f1;          // sweep start and end, Hz
  float noise = 0.0f;    // share of noise in the mix, 0..1
  // The linear rise from silence to full level; without it a noisy voice would start with a click.
  float attack = 0.01f;  // seconds
  // The bound on the voice's samples: the tone and noise shares add up to 1 and the envelope stays
  // within 0..1.
  float volume = 0.5f;
};

// Voices are laid end to end, never mixed: each starts at the sample where the previous one
// stopped. A voice's place in the list is therefore its place in time.
AudioClipPtr Synth(const char* name, std::initializer_list<Voice> voices) {
  float total = 0;
  for (const Voice& v : voices) total += v.seconds;
  // Each voice's sample count is rounded down on its own, so the sum can differ slightly from the
  // total; the spare sample and the bounds test in the loop absorb that.
  std::vector<float> out(static_cast<size_t>(total * kRate) + 1, 0.0f);
  // This xorshift generator must start from a non-zero state, because zero would yield zero for
  // ever. The state runs on from voice to voice, so two noisy notes do not repeat the same hiss.
  uint32_t noiseState = 0x9E3779B9u;
  size_t start = 0;
  for (const Voice& v : voices) {
    const size_t n = static_cast<size_t>(v.seconds * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float u = t / v.seconds;
      const float f = v.f0 + (v.f1 - v.f0) * u;
      // Phase is accumulated because the frequency changes with each sample. Taking sin(2 pi f t)
      // with a moving f would overshoot the sweep: 320 to 760 Hz would end near 1200.
      phase += 2.0 * 3.14159265358979 * f / kRate;
      noiseState ^= noiseState << 13;
      noiseState ^= noiseState >> 17;
      noiseState ^= noiseState << 5;
      const float noise = static_cast<float>(noiseState) / 4294967295.0f * 2.0f - 1.0f;
      const float tone = static_cast<float>(std::sin(phase));
      // The squared fall leaves a quarter of the level halfway through the note and almost nothing
      // at its end, so the next voice can start from zero without a jump.
      const float env = std::min(1.0f, t / v.attack) * (1.0f - u) * (1.0f - u);
      out[start + i] += v.volume * env * ((1.0f - v.noise) * tone + v.noise * noise);
    }
    start += n;
  }
  return AudioClip::FromSamples(name, std::move(out), 1, kRate);
}

// A steady loop of `seconds`: sine partials (Hz, amplitude) under a tremolo of
// `tremoloHz`. Every frequency is rounded to a whole number of cycles over the loop, so its
// last sample leads straight back into its first.
struct Partial {
  float hz, amplitude;
};
AudioClipPtr Loop(const char* name, float seconds, std::initializer_list<Partial> partials, float tremoloHz,
                  float depth) {
  const size_t n = static_cast<size_t>(seconds * kRate);
  // Measured from the samples really made, not from `seconds`, since the count was rounded down
  // and the cycles must fit the actual clip.
  const double length = static_cast<double>(n) / kRate;
  // Rounds to the nearest frequency with whole cycles, and at least one: in a 1 s loop 4.3 Hz
  // becomes 4 and 0.2 Hz becomes 1.
  auto whole = [length](float hz) { return std::max(1.0, std::round(hz * length)) / length; };
  std::vector<float> out(n, 0.0f);
  const double trem = whole(tremoloHz);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (const Partial& p : partials) v += p.amplitude * std::sin(2.0 * 3.14159265358979 * whole(p.hz) * t);
    // Swings the level between 1 - depth and 1; a depth of 0.6 gives 0.4 to 1.
    const double wobble = 1.0 - depth * 0.5 * (1.0 + std::sin(2.0 * 3.14159265358979 * trem * t));
    out[i] = static_cast<float>(v * wobble);
  }
  return AudioClip::FromSamples(name, std::move(out), 1, kRate);
}

}  // namespace

AudioClipPtr RunnerSounds::Jump() {
  // Fields left out take the defaults of Voice: no noise, a 0.01 s attack and volume 0.5.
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

AudioClipPtr RunnerSounds::MagnetLoop() {
  // The amplitudes add up to 0.27, which bounds the peak.
  static const AudioClipPtr c = Loop("MagnetLoop", 1.0f, {{110, 0.16f}, {220, 0.08f}, {330, 0.03f}}, 4.0f, 0.6f);
  return c;
}
AudioClipPtr RunnerSounds::DoublerLoop() {
  // Every note dies away to nothing, so the figure repeats cleanly.
  static const AudioClipPtr c = Synth("DoublerLoop", {{0.25f, 1046, 1046, 0.0f, 0.005f, 0.22f},
                                                       {0.25f, 1318, 1318, 0.0f, 0.005f, 0.18f},
                                                       {0.25f, 1568, 1568, 0.0f, 0.005f, 0.18f},
                                                       {0.25f, 1318, 1318, 0.0f, 0.005f, 0.18f}});
  return c;
}
AudioClipPtr RunnerSounds::InvincibleLoop() {
  // Eight notes of 0.08 s make the 0.64 s loop; every other note returns to 1568 Hz.
  static const AudioClipPtr c = Synth("InvincibleLoop", {{0.08f, 1568, 1600, 0.0f, 0.004f, 0.16f},
                                                          {0.08f, 1976, 2010, 0.0f, 0.004f, 0.14f},
                                                          {0.08f, 1568, 1600, 0.0f, 0.004f, 0.16f},
                                                          {0.08f, 2349, 2390, 0.0f, 0.004f, 0.12f},
                                                          {0.08f, 1568, 1600, 0.0f, 0.004f, 0.16f},
                                                          {0.08f, 1976, 2010, 0.0f, 0.004f, 0.14f},
                                                          {0.08f, 1568, 1600, 0.0f, 0.004f, 0.16f},
                                                          {0.08f, 2637, 2680, 0.0f, 0.004f, 0.12f}});
  return c;
}
AudioClipPtr RunnerSounds::LifeJingle() {
  static const AudioClipPtr c = Synth("LifeJingle", {{0.12f, 523, 523, 0.0f, 0.005f, 0.3f},
                                                      {0.12f, 659, 659, 0.0f, 0.005f, 0.3f},
                                                      {0.12f, 784, 784, 0.0f, 0.005f, 0.3f},
                                                      {0.64f, 1046, 1046, 0.0f, 0.01f, 0.35f}});
  return c;
}
AudioClipPtr RunnerSounds::RaccoonJump() {
  static const AudioClipPtr c = Synth("RaccoonJump", {{0.09f, 420, 900}, {0.11f, 520, 1150}});
  return c;
}
AudioClipPtr RunnerSounds::RaccoonHit() {
  // The squeak comes first, and the thud starts once its 0.08 s are over.
  static const AudioClipPtr c =
      Synth("RaccoonHit", {{0.08f, 1100, 700, 0.1f, 0.003f, 0.45f}, {0.22f, 130, 55, 0.55f, 0.005f, 0.7f}});
  return c;
}
AudioClipPtr RunnerSounds::RaccoonDeath() {
  static const AudioClipPtr c = Synth("RaccoonDeath", {{0.12f, 900, 820, 0.05f, 0.005f, 0.45f},
                                                        {0.12f, 760, 690, 0.05f, 0.005f, 0.45f},
                                                        {0.12f, 640, 580, 0.05f, 0.005f, 0.45f},
                                                        {0.5f, 520, 160, 0.1f, 0.01f, 0.5f}});
  return c;
}
