#include "content/track/ThemeArt.h"

#include <cmath>

#include "content/shapes/SpriteArt.h"

using namespace engine;

namespace {

// Rooftops along the bottom: three blocks of different heights; `window` tells lit panes.
bool Roofs(float x, float y) {
  const float h = x < -0.35f ? -0.35f : (x < 0.3f ? -0.1f : -0.45f);
  return y < h;
}
bool Window(float x, float y) {
  // Adding 2 keeps fmod's operand positive, so the 0.22 grid stays even across zero. Callers test
  // Roofs first: at x = 0.5 the roof ends at -0.45, but this accepts heights up to -0.2.
  const float fx = std::fmod(x + 2.0f, 0.22f), fy = std::fmod(y + 2.0f, 0.22f);
  return fx > 0.06f && fx < 0.14f && fy > 0.06f && fy < 0.15f && y < -0.2f && y > -0.9f;
}

}  // namespace

SpritePtr ThemeArt::Day() {
  static const SpritePtr s = SpriteArt::Average("DayIcon", [](float x, float y) -> Color {
    if (Roofs(x, y)) return Window(x, y) ? Color{0.95f, 0.93f, 0.8f, 1} : Color{0.7f, 0.4f, 0.32f, 1};
    const float dx = x - 0.35f, dy = y - 0.4f;
    if (dx * dx + dy * dy < 0.09f) return {1.0f, 0.82f, 0.2f, 1};
    return {0.45f + 0.2f * (1 - y) * 0.5f, 0.7f, 0.95f, 1};
  });
  return s;
}

SpritePtr ThemeArt::Night() {
  static const SpritePtr s = SpriteArt::Average("NightIcon", [](float x, float y) -> Color {
    if (Roofs(x, y)) return Window(x, y) ? Color{1.0f, 0.8f, 0.4f, 1} : Color{0.16f, 0.18f, 0.3f, 1};
    // A crescent: a disc with a second disc taken out of its side.
    const float dx = x - 0.35f, dy = y - 0.45f;
    const float ex = x - 0.47f, ey = y - 0.53f;
    if (dx * dx + dy * dy < 0.08f && ex * ex + ey * ey > 0.06f) return {0.98f, 0.96f, 0.82f, 1};
    const float stars[][2] = {{-0.7f, 0.7f}, {-0.3f, 0.45f}, {-0.55f, 0.15f}, {0.05f, 0.8f}, {0.75f, 0.05f}};
    for (const auto& st : stars)
      if (std::fabs(x - st[0]) + std::fabs(y - st[1]) < 0.06f) return {1, 1, 0.9f, 1};
    return {0.05f, 0.07f + 0.05f * (1 - y) * 0.5f, 0.2f, 1};
  });
  return s;
}
