#include "content/track/TrackSounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

// `seconds` of a tone at `freq` Hz wobbled by `wobble` Hz, mixed with `noise` share of white
// noise, under `envelope(u)` (u from 0 to 1 over the clip).
template <class Envelope>
AudioClipPtr Make(const char* name, float seconds, float freq, float wobble, float noise, float volume,
                  Envelope envelope) {
  const size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> out(n, 0.0f);
  uint32_t state = 0x2545F491u;
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float u = static_cast<float>(i) / static_cast<float>(n);
    phase += kTwoPi * (freq + wobble * std::sin(kTwoPi * 6.0 * t)) / kRate;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const float white = static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f;
    const float tone = static_cast<float>(std::sin(phase));
    out[i] = volume * envelope(u) * ((1.0f - noise) * tone + noise * white);
  }
  return AudioClip::FromSamples(name, std::move(out), 1, kRate);
}

}  // namespace

AudioClipPtr TrackSounds::Crash() {
  static const AudioClipPtr c = Make("Crash", 0.35f, 90.0f, 30.0f, 0.75f, 0.8f, [](float u) {
    return std::min(1.0f, u * 60.0f) * (1.0f - u) * (1.0f - u);
  });
  return c;
}

AudioClipPtr TrackSounds::Rumble() {
  // Whole wobble periods and a flat envelope, so the loop has no seam to hear.
  static const AudioClipPtr c = Make("Rumble", 1.0f, 55.0f, 8.0f, 0.35f, 0.35f, [](float) { return 1.0f; });
  return c;
}

AudioClipPtr TrackSounds::Roll() {
  static const AudioClipPtr c = Make("Roll", 0.5f, 120.0f, 40.0f, 0.55f, 0.35f, [](float u) {
    // Eight knocks per loop: the barrel's staves hitting the road.
    const float k = u * 8.0f - std::floor(u * 8.0f);
    return 0.4f + 0.6f * (1.0f - k);
  });
  return c;
}
