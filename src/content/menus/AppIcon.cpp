#include "content/menus/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "content/menus/MenuWidgets.h"
#include "content/runner/RunScreenArt.h"

using engine::Color;

namespace {

// The picture over [0, 1]², y down. Sizes are fractions of the icon.
constexpr float kInset = 0.04f;       // clear margin around the tile
constexpr float kCorner = 0.19f;      // the tile's corner radius
constexpr float kHorizon = 0.47f;     // where the alley meets the sky
constexpr float kFarHalf = 0.045f;    // the road's half width at the horizon
constexpr float kNearHalf = 0.50f;    // ... and at the bottom edge
constexpr float kSunRadius = 0.17f;
constexpr float kFishX = 0.5f, kFishY = 0.27f, kFishScale = 0.33f, kFishTilt = 0.18f;  // radians
constexpr float kOutline = 0.035f;    // the dark edge around the fishbone, in shape units

constexpr Color kSkyTop{0.16f, 0.21f, 0.34f, 1.0f};

struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
  void Over(const Color& c, float coverage) {  // `c` goes on top
    const float a2 = c.a * coverage;
    r = c.r * a2 + r * (1 - a2);
    g = c.g * a2 + g * (1 - a2);
    b = c.b * a2 + b * (1 - a2);
    a = a2 + a * (1 - a2);
  }
};

bool InTile(float x, float y) {
  const float lo = kInset + kCorner, hi = 1.0f - kInset - kCorner;
  const float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
  if (x < kInset || x > 1 - kInset || y < kInset || y > 1 - kInset) return false;
  return dx * dx + dy * dy <= kCorner * kCorner;
}

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// The fishbone in its own [-1, 1]² units at the icon point (x, y).
bool FishAt(float x, float y, float grow) {
  const float c = std::cos(kFishTilt), s = std::sin(kFishTilt);
  const float px = (x - kFishX) / kFishScale, py = -(y - kFishY) / kFishScale;  // y up
  const float u = c * px + s * py, v = -s * px + c * py;
  if (grow <= 0) return RunScreenArt::FishboneCovers(u, v);
  if (RunScreenArt::FishboneCovers(u, v)) return true;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 0.5235988f;
    for (float r : {grow, grow * 0.5f})
      if (RunScreenArt::FishboneCovers(u + r * std::cos(a), v + r * std::sin(a))) return true;
  }
  return false;
}

Premul Sample(float x, float y) {
  Premul p;
  if (!InTile(x, y)) return p;
  // Sky: night blue at the top, warming to the accent at the horizon.
  if (y < kHorizon) {
    const float t = y / kHorizon;
    p.Over(Mix(kSkyTop, MenuWidgets::kBackdrop, t * 0.6f), 1);
    const float dx = x - 0.5f, dy = y - kHorizon;
    if (dx * dx + dy * dy <= kSunRadius * kSunRadius) p.Over(MenuWidgets::kAccent, 1);
  } else {
    p.Over(MenuWidgets::kBackdrop, 1);
    // The road, widening towards the player, with the two lines between its three lanes.
    const float depth = (y - kHorizon) / (1.0f - kHorizon);
    const float half = kFarHalf + (kNearHalf - kFarHalf) * depth;
    const float off = std::fabs(x - 0.5f);
    if (off <= half) {
      p.Over(Mix(MenuWidgets::kQuiet, MenuWidgets::kPanel, 0.5f * (1 - depth)), 1);
      const float line = 0.004f + 0.018f * depth;
      if (std::fabs(off - half / 3.0f) <= line) p.Over(MenuWidgets::kAccent, 1);
      if (std::fabs(off - half) <= line * 1.2f) p.Over(MenuWidgets::kSoftText, 1);
    }
  }
  if (FishAt(x, y, kOutline)) p.Over(MenuWidgets::kInk, 1);
  if (FishAt(x, y, 0)) p.Over(RunScreenArt::kFishbone, 1);
  return p;
}

}  // namespace

std::vector<uint8_t> AppIcon::Paint(int size) {
  if (size < 1 || size > 4096) return {};
  // Enough samples per pixel that a small icon keeps its thin lines as soft ones.
  const int n = size <= 64 ? 8 : 4;
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      Premul sum;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / static_cast<float>(n)) / static_cast<float>(size);
          const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / static_cast<float>(n)) / static_cast<float>(size);
          const Premul s = Sample(x, y);
          sum.r += s.r;
          sum.g += s.g;
          sum.b += s.b;
          sum.a += s.a;
        }
      const float k = 1.0f / static_cast<float>(n * n);
      const float a = sum.a * k;
      uint8_t* out = &rgba[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      out[0] = engine::Color32::ToByte(a > 0 ? sum.r * k / a : 0);
      out[1] = engine::Color32::ToByte(a > 0 ? sum.g * k / a : 0);
      out[2] = engine::Color32::ToByte(a > 0 ? sum.b * k / a : 0);
      out[3] = engine::Color32::ToByte(a);
    }
  return rgba;
}
