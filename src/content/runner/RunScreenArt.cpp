#include "content/runner/RunScreenArt.h"

#include <cmath>

#include "content/shapes/SpriteArt.h"

using namespace engine;

namespace {

// The implicit heart curve (X² + Y² - 1)³ - X²Y³ <= 0. The point is scaled, not the heart, so a
// larger `scale` draws a smaller heart and a positive `dy` moves it down, by dy / scale.
bool InHeart(float x, float y, float scale, float dy) {
  const float X = x * scale, Y = y * scale + dy;
  const float a = X * X + Y * Y - 1.0f;
  return a * a * a - X * X * Y * Y * Y <= 0.0f;
}

// A seven-segment digit "2" in the box [x0, x1] x [y0, y1], strokes `w` thick.
bool InTwo(float x, float y, float x0, float x1, float y0, float y1, float w) {
  const float ym = 0.5f * (y0 + y1);
  const bool top = y > y1 - w && y <= y1 && x >= x0 && x <= x1;
  const bool mid = std::fabs(y - ym) < w * 0.5f && x >= x0 && x <= x1;
  const bool bottom = y >= y0 && y < y0 + w && x >= x0 && x <= x1;
  const bool upperRight = x > x1 - w && x <= x1 && y >= ym && y <= y1;
  const bool lowerLeft = x >= x0 && x < x0 + w && y >= y0 && y <= ym;
  return top || mid || bottom || upperRight || lowerLeft;
}

// A five-pointed star of outer radius r (inner radius 0.45 r), one point up.
bool InStar(float x, float y, float r) {
  const float kPi = 3.14159265f;
  const float radius = std::sqrt(x * x + y * y);
  // Needed besides the edge test below, whose 0.02 margin would otherwise push the points past r.
  if (radius > r) return false;
  float angle = std::atan2(x, y);  // 0 at the top point
  const float sector = 2.0f * kPi / 5.0f;
  // Folds the five points onto one. Adding a full turn keeps fmod's argument positive; the half
  // sector centres the range on a point. For 80 degrees: 80 + 360 + 36 = 476, modulo 72 is 44,
  // minus 36 leaves 8 degrees from the nearest point.
  angle = std::fmod(angle + 2.0f * kPi + sector * 0.5f, sector) - sector * 0.5f;  // -36..36 degrees
  // The edge runs from the point (r, 0) to the notch (0.45 r, 36 degrees).
  const float a = std::fabs(angle) / (sector * 0.5f);
  // Linear in the angle, so the sides bow slightly outwards: halfway, at 18 degrees, the edge is
  // at 0.725 r.
  const float edge = r * (1.0f - a) + 0.45f * r * a;
  return radius <= edge + 0.02f;
}

}  // namespace

SpritePtr RunScreenArt::Heart() {
  static const SpritePtr s = SpriteArt::Coverage("Heart", {0.92f, 0.16f, 0.22f}, [](float x, float y) {
    const float X = x * 1.25f, Y = y * 1.25f + 0.2f;
    const float a = X * X + Y * Y - 1.0f;
    return a * a * a - X * X * Y * Y * Y <= 0.0f;
  });
  return s;
}

bool RunScreenArt::FishboneCovers(float x, float y) {
  const bool spine = std::fabs(y) < 0.08f && x > -0.75f && x < 0.55f;
  const bool head = (x - 0.62f) * (x - 0.62f) / 0.09f + y * y / 0.12f <= 1.0f;
  // A triangle widening away from the body, from nothing at x = -0.6 to a half height of 0.49 at
  // -0.95. The spine reaches in to -0.75, which joins the two.
  const bool tail = x < -0.6f && x > -0.95f && std::fabs(y) < (-0.6f - x) * 1.4f;
  bool ribs = false;
  for (int i = 0; i < 4; ++i) {
    // Ribs at x = -0.45, -0.2, 0.05 and 0.3, their half length shrinking from 0.42 to 0.30 towards
    // the head.
    const float rx = -0.45f + 0.25f * static_cast<float>(i);
    ribs = ribs || (std::fabs(x - rx) < 0.05f && std::fabs(y) < 0.42f - 0.04f * static_cast<float>(i));
  }
  return spine || head || tail || ribs;
}

SpritePtr RunScreenArt::Fishbone() {
  static const SpritePtr s = SpriteArt::Coverage("Fishbone", kFishbone, &RunScreenArt::FishboneCovers);
  return s;
}

SpritePtr RunScreenArt::Premium() {
  static const SpritePtr s = SpriteArt::Coverage("Premium", {0.35f, 0.85f, 1.0f}, [](float x, float y) {
    return std::fabs(x) * 1.1f + std::fabs(y) <= 0.9f;
  });
  return s;
}

SpritePtr RunScreenArt::PauseSign() {
  static const SpritePtr s = SpriteArt::Coverage("Pause", {1, 1, 1}, [](float x, float y) {
    return std::fabs(y) < 0.7f && std::fabs(x) > 0.15f && std::fabs(x) < 0.55f;
  });
  return s;
}

SpritePtr RunScreenArt::Magnet() {
  static const SpritePtr s = SpriteArt::Layers(
      "MagnetIcon",
      {{{0.92f, 0.94f, 0.98f, 1}, [](float x, float y) {  // the tips
          return y > -0.8f && y < -0.45f && std::fabs(x) > 0.3f && std::fabs(x) < 0.72f;
        }},
       {{0.88f, 0.12f, 0.12f, 1}, [](float x, float y) {  // the horseshoe: an arch and two legs
          const float r = std::sqrt(x * x + (y - 0.05f) * (y - 0.05f));
          const bool arch = y >= 0.05f && r < 0.72f && r > 0.3f;
          const bool legs = y < 0.05f && y > -0.45f && std::fabs(x) > 0.3f && std::fabs(x) < 0.72f;
          return arch || legs;
        }}});
  return s;
}

SpritePtr RunScreenArt::Doubler() {
  static const SpritePtr s = SpriteArt::Layers(
      "DoublerIcon", {{{0.55f, 0.95f, 0.2f, 1}, [](float x, float y) {
                         // A small "x" to the left of a tall "2".
                         const bool cross = x > -0.9f && x < -0.2f && y > -0.7f && y < 0.0f &&
                                            (std::fabs((x + 0.55f) - (y + 0.35f)) < 0.12f ||
                                             std::fabs((x + 0.55f) + (y + 0.35f)) < 0.12f);
                         return cross || InTwo(x, y, -0.05f, 0.85f, -0.8f, 0.8f, 0.22f);
                       }}});
  return s;
}

SpritePtr RunScreenArt::Star() {
  static const SpritePtr s = SpriteArt::Layers("StarIcon", {{{1.0f, 0.95f, 0.7f, 1}, [](float x, float y) { return InStar(x, y + 0.05f, 0.45f); }},
                                                      {{0.98f, 0.78f, 0.1f, 1}, [](float x, float y) { return InStar(x, y + 0.05f, 0.95f); }}});
  return s;
}

SpritePtr RunScreenArt::ExtraLife() {
  static const SpritePtr s = SpriteArt::Layers(
      "ExtraLifeIcon",
      {{{1, 1, 1, 1}, [](float x, float y) {  // the plus
          return (std::fabs(x) < 0.1f && std::fabs(y - 0.05f) < 0.38f) || (std::fabs(y - 0.05f) < 0.1f && std::fabs(x) < 0.38f);
        }},
       {{1.0f, 0.36f, 0.62f, 1}, [](float x, float y) { return InHeart(x, y, 1.1f, 0.15f); }}});
  return s;
}
