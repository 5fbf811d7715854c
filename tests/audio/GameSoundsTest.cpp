// The game's synthesized sounds, measured: every effect is heard, has a sensible length and
// level and ends without a click; loops join without a seam; the music's loops are whole
// bars, the run's layers line up and add up without clipping; and the tonal sounds stay in
// their key (their spectrum's energy and strongest peaks sit on the scale's notes).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "content/audio/GameMusic.h"
#include "content/audio/GameSounds.h"
#include "content/audio/Synth.h"
#include "platform/core/Engine.h"

using namespace engine;
using namespace audio_test;

namespace {

// The pitch classes of C major (and so of A minor): C D E F G A B.
constexpr bool kInKey[12] = {true, false, true, false, true, true, false, true, false, true, false, true};

std::vector<float> Mono(const AudioClip& clip) {
  const auto& d = clip.data();
  if (clip.channels() == 1) return d;
  std::vector<float> m(static_cast<size_t>(clip.samples()));
  for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (d[2 * i] + d[2 * i + 1]);
  return m;
}

// Power spectrum averaged over Hann-windowed blocks of `n` (a power of two) samples.
std::vector<double> Spectrum(const std::vector<float>& x, size_t n) {
  std::vector<double> power(n / 2, 0.0);
  std::vector<std::complex<double>> a(n);
  int blocks = 0;
  for (size_t start = 0; start + n <= std::max(x.size(), n); start += n / 2) {
    for (size_t i = 0; i < n; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
      a[i] = start + i < x.size() ? w * x[start + i] : 0.0;
    }
    // Iterative radix-2 FFT.
    for (size_t i = 1, j = 0; i < n; ++i) {
      size_t bit = n >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
      const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
      for (size_t i = 0; i < n; i += len) {
        std::complex<double> w(1.0);
        for (size_t k = 0; k < len / 2; ++k, w *= step) {
          const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
          a[i + k] = u + v;
          a[i + k + len / 2] = u - v;
        }
      }
    }
    for (size_t k = 0; k < n / 2; ++k) power[k] += std::norm(a[k]);
    ++blocks;
    if (x.size() < n) break;
  }
  for (double& p : power) p /= std::max(1, blocks);
  return power;
}

double PitchClassOf(double hz) { return std::fmod(12.0 * std::log2(hz / 440.0) + 9.0 + 1200.0, 12.0); }

struct KeyCheck {
  double inKeyShare;           // of the energy from 80 Hz to 4 kHz
  std::vector<double> peaks;   // the strongest peaks' frequencies
  int peaksInKey;              // within 35 cents of a note of the scale
};

KeyCheck CheckKey(const AudioClip& clip, int peakCount) {
  const size_t n = 1u << 15;
  const std::vector<double> p = Spectrum(Mono(clip), n);
  const double binHz = static_cast<double>(clip.frequency()) / static_cast<double>(n);
  KeyCheck k{};
  double in = 0, all = 0;
  std::vector<std::pair<double, size_t>> localMax;
  for (size_t b = 1; b + 1 < p.size(); ++b) {
    const double hz = static_cast<double>(b) * binHz;
    if (hz < 80.0 || hz > 4000.0) continue;
    const double pc = PitchClassOf(hz);
    const int nearest = static_cast<int>(std::lround(pc)) % 12;
    all += p[b];
    if (kInKey[nearest]) in += p[b];
    if (p[b] > p[b - 1] && p[b] >= p[b + 1]) localMax.push_back({p[b], b});
  }
  k.inKeyShare = all > 0 ? in / all : 0;
  std::sort(localMax.rbegin(), localMax.rend());
  for (int i = 0; i < peakCount && i < static_cast<int>(localMax.size()); ++i) {
    const size_t b = localMax[static_cast<size_t>(i)].second;
    // The peak's centre from the parabola through the bin and its neighbours.
    const double l = std::log(p[b - 1] + 1e-30), c = std::log(p[b] + 1e-30), r = std::log(p[b + 1] + 1e-30);
    const double offset = 0.5 * (l - r) / (l - 2 * c + r);
    const double hz = (static_cast<double>(b) + offset) * binHz;
    k.peaks.push_back(hz);
    const double pc = PitchClassOf(hz);
    const double cents = 100.0 * std::fabs(pc - std::round(pc));
    if (kInKey[static_cast<int>(std::lround(pc)) % 12] && cents <= 35.0) ++k.peaksInKey;
  }
  return k;
}

class GameSoundsTest : public ::testing::Test {
 protected:
  Engine e;
};

struct Effect {
  const char* name;
  std::function<AudioClipPtr()> clip;
  float minSeconds, maxSeconds;
  bool loop;
};

const std::vector<Effect>& Effects() {
  static const std::vector<Effect> effects = {
      {"Jump", GameSounds::Jump, 0.15f, 0.5f, false},
      {"Slide", GameSounds::Slide, 0.2f, 0.6f, false},
      {"LaneChange", GameSounds::LaneChange, 0.08f, 0.3f, false},
      {"Hit", GameSounds::Hit, 0.2f, 0.7f, false},
      {"Death", GameSounds::Death, 0.6f, 1.6f, false},
      {"RaccoonJump", GameSounds::RaccoonJump, 0.15f, 0.5f, false},
      {"RaccoonHit", GameSounds::RaccoonHit, 0.2f, 0.7f, false},
      {"RaccoonDeath", GameSounds::RaccoonDeath, 0.6f, 1.6f, false},
      {"Fishbone", GameSounds::Fishbone, 0.15f, 0.5f, false},
      {"Premium", GameSounds::Premium, 0.4f, 1.2f, false},
      {"PowerUpUse", GameSounds::PowerUpUse, 0.25f, 0.8f, false},
      {"LifeJingle", GameSounds::LifeJingle, 0.5f, 1.5f, false},
      {"Crash", GameSounds::Crash, 0.25f, 0.8f, false},
      {"Click", GameSounds::Click, 0.03f, 0.15f, false},
      {"Countdown", GameSounds::Countdown, 3.5f, 4.5f, false},
      {"MagnetLoop", GameSounds::MagnetLoop, 0.5f, 2.0f, true},
      {"DoublerLoop", GameSounds::DoublerLoop, 0.5f, 2.0f, true},
      {"InvincibleLoop", GameSounds::InvincibleLoop, 0.5f, 2.0f, true},
      {"Rumble", GameSounds::Rumble, 0.5f, 2.0f, true},
      {"Roll", GameSounds::Roll, 0.25f, 2.0f, true},
  };
  return effects;
}

TEST_F(GameSoundsTest, EveryEffectIsHeardAtASensibleLengthAndLevelAndEndsCleanly) {
  for (const Effect& fx : Effects()) {
    SCOPED_TRACE(fx.name);
    const AudioClipPtr clip = fx.clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, fx.clip()) << "made once";
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), Synth::kRate);
    EXPECT_GE(clip->length(), fx.minSeconds);
    EXPECT_LE(clip->length(), fx.maxSeconds);
    const std::vector<float>& x = clip->data();
    const float peak = Peak(x);
    EXPECT_GE(peak, 0.1f);
    EXPECT_LE(peak, 0.55f) << "room left for the music and other effects";
    EXPECT_GT(20.0 * std::log10(Rms(x)), -40.0) << "not a faint blip";
    if (fx.loop) {
      // The step from the last sample to the first is no bigger than the clip's own steps.
      std::vector<float> steps;
      for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
      std::sort(steps.begin(), steps.end());
      EXPECT_LE(std::fabs(x.front() - x.back()), steps[steps.size() * 999 / 1000] + 1e-4f) << "no seam";
    } else {
      // No click at either end: the first and last 3 ms are quiet.
      const size_t edge = static_cast<size_t>(0.003f * Synth::kRate);
      EXPECT_LT(Peak(std::span<const float>(x.data() + x.size() - edge, edge)), 0.02f) << "dies out";
      EXPECT_LT(std::fabs(x.front()), 0.02f);
    }
  }
}

TEST_F(GameSoundsTest, TonalEffectsStayOnTheScale) {
  const struct {
    const char* name;
    std::function<AudioClipPtr()> clip;
  } tonal[] = {{"Fishbone", GameSounds::Fishbone},       {"Premium", GameSounds::Premium},
               {"PowerUpUse", GameSounds::PowerUpUse},   {"LifeJingle", GameSounds::LifeJingle},
               {"DoublerLoop", GameSounds::DoublerLoop}, {"Countdown", GameSounds::Countdown}};
  for (const auto& t : tonal) {
    const KeyCheck k = CheckKey(*t.clip(), 3);
    EXPECT_GE(k.inKeyShare, 0.8) << t.name;
    EXPECT_EQ(k.peaksInKey, 3) << t.name << ": peaks at " << k.peaks[0] << ", " << k.peaks[1] << ", " << k.peaks[2]
                               << " Hz";
  }
}

TEST_F(GameSoundsTest, MusicLoopsAreWholeBarsTheRunLayersAddUpAndAllStayInKey) {
  const AudioClipPtr menu = GameMusic::MenuTheme(), over = GameMusic::GameOverTheme();
  std::vector<AudioClipPtr> layers;
  for (int i = 0; i < GameMusic::kRunLayers; ++i) layers.push_back(GameMusic::RunLayer(i));
  EXPECT_EQ(GameMusic::RunLayer(GameMusic::kRunLayers), nullptr);
  EXPECT_EQ(GameMusic::RunLayer(-1), nullptr);

  // Lengths: 8 bars at 100 bpm, 8 bars at 125 bpm, 4 bars at 80 bpm.
  const struct {
    const char* name;
    AudioClipPtr clip;
    int frames;
  } loops[] = {{"menu", menu, 8 * 4 * 19200},     {"run 0", layers[0], 8 * 4 * 15360},
               {"run 1", layers[1], 8 * 4 * 15360}, {"run 2", layers[2], 8 * 4 * 15360},
               {"run 3", layers[3], 8 * 4 * 15360}, {"game over", over, 4 * 4 * 24000}};
  for (const auto& l : loops) {
    SCOPED_TRACE(l.name);
    ASSERT_NE(l.clip, nullptr);
    EXPECT_EQ(l.clip->channels(), 2);
    EXPECT_EQ(l.clip->frequency(), Synth::kRate);
    EXPECT_EQ(l.clip->samples(), l.frames);
    EXPECT_LE(Peak(l.clip->data()), 1.0f);
    EXPECT_GT(20.0 * std::log10(Rms(l.clip->data())), -36.0) << "heard";
  }

  // The layers together do not clip, and none drowns the others: each upper layer sits
  // between 16 dB and 2 dB under the beat.
  std::vector<float> sum(layers[0]->data().size(), 0.0f);
  for (const AudioClipPtr& l : layers)
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += l->data()[i];
  EXPECT_LE(Peak(sum), 0.95f);
  EXPECT_GE(Peak(sum), 0.6f);
  const double beat = Rms(layers[0]->data());
  for (int i = 1; i < GameMusic::kRunLayers; ++i) {
    const double db = 20.0 * std::log10(Rms(layers[static_cast<size_t>(i)]->data()) / beat);
    EXPECT_GT(db, -16.0) << "layer " << i;
    EXPECT_LT(db, -2.0) << "layer " << i;
  }

  // In key: the tunes and chords (the beat's noise drums are left out).
  const struct {
    const char* name;
    AudioClipPtr clip;
  } tonal[] = {{"menu", menu}, {"chords", layers[1]}, {"lead", layers[2]}, {"sparkle", layers[3]}, {"game over", over}};
  for (const auto& t : tonal) {
    const KeyCheck k = CheckKey(*t.clip, 6);
    EXPECT_GE(k.inKeyShare, 0.8) << t.name;
    EXPECT_GE(k.peaksInKey, 6) << t.name;
  }
}

}  // namespace
