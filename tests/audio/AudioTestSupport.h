#pragma once
// Helpers of the audio tests: a small mixer, test clips whose level can be read back out of
// the mixed output, and measurements of that output (the headless mixer's capture).

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "audio/MusicPlayer.h"
#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace audio_test {

constexpr int kRate = 48000;  // the headless mixer's rate

// A mixer of the game's shape: "Music" and "SFX" under the master group, "Player" under
// "SFX"; the music player's three volumes exposed on the master group, "Music" and "SFX".
inline engine::AudioMixerPtr TestMixer() {
  engine::AudioMixerPtr mixer = engine::AudioMixer::Create("TestMixer");
  engine::AudioMixerGroup* master = mixer->masterGroup().get();
  engine::AudioMixerGroupPtr music = mixer->AddGroup("Music", master);
  engine::AudioMixerGroupPtr effects = mixer->AddGroup("SFX", master);
  mixer->AddGroup("Player", effects.get());
  mixer->ExposeParameter(MusicPlayer::k_MasterVolumeName, master);
  mixer->ExposeParameter(MusicPlayer::k_MusicVolumeName, music.get());
  mixer->ExposeParameter(MusicPlayer::k_MasterSFXVolumeName, effects.get());
  return mixer;
}

// A mono sine of `hz` (a whole number of cycles in `seconds`, so it loops cleanly) at
// amplitude `amp`.
inline engine::AudioClipPtr Sine(float hz, float seconds = 1.0f, float amp = 0.5f, int rate = kRate) {
  const int n = static_cast<int>(seconds * static_cast<float>(rate));
  std::vector<float> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    s[static_cast<size_t>(i)] =
        amp * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / static_cast<double>(rate)));
  return engine::AudioClip::FromSamples("sine" + std::to_string(static_cast<int>(hz)), std::move(s), 1, rate);
}

// The left channel of interleaved stereo, from frame `first` on (`count` frames, or all).
inline std::vector<float> Left(std::span<const float> stereo, size_t first = 0, size_t count = SIZE_MAX) {
  std::vector<float> out;
  for (size_t i = first; i < stereo.size() / 2 && out.size() < count; ++i) out.push_back(stereo[2 * i]);
  return out;
}

// The amplitude of the `hz` component of `x` (Goertzel; exact for whole cycles).
inline double Amplitude(const std::vector<float>& x, double hz, int rate = kRate) {
  const double w = 2.0 * std::numbers::pi * hz / rate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    const double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double re = s1 - s2 * std::cos(w), im = s2 * std::sin(w);
  return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(x.size());
}

inline double Rms(std::span<const float> x) {
  double s = 0;
  for (float v : x) s += static_cast<double>(v) * v;
  return x.empty() ? 0.0 : std::sqrt(s / static_cast<double>(x.size()));
}

inline float Peak(std::span<const float> x) {
  float p = 0;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

}  // namespace audio_test
