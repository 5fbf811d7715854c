#include "content/runner/RunScreenArt.h"

#include <cmath>
#include <functional>

#include "platform/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kSize = 64;

// A picture from a coverage function over [-1, 1]²: the colour where it holds, clear
// elsewhere, with a one-pixel soft edge from 4 samples per pixel.
SpritePtr Draw(const char* name, const Color& color, const std::function<bool(float, float)>& inside) {
  auto tex = Texture2D::Create(kSize, kSize, name);
  tex->wrapMode = TextureWrapMode::Clamp;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int hits = 0;
      for (int s = 0; s < 4; ++s) {
        const float fx = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / kSize * 2.0f - 1.0f;
        const float fy = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / kSize * 2.0f - 1.0f;
        hits += inside(fx, fy) ? 1 : 0;
      }
      Color c = color;
      c.a *= static_cast<float>(hits) / 4.0f;
      tex->SetPixel(x, y, c);
    }
  tex->Apply();
  return Sprite::Create(tex, Rect(0, 0, kSize, kSize));
}

}  // namespace

SpritePtr RunScreenArt::Heart() {
  static const SpritePtr s = Draw("Heart", {0.92f, 0.16f, 0.22f}, [](float x, float y) {
    const float X = x * 1.25f, Y = y * 1.25f + 0.2f;
    const float a = X * X + Y * Y - 1.0f;
    return a * a * a - X * X * Y * Y * Y <= 0.0f;
  });
  return s;
}

bool RunScreenArt::FishboneCovers(float x, float y) {
  const bool spine = std::fabs(y) < 0.08f && x > -0.75f && x < 0.55f;
  const bool head = (x - 0.62f) * (x - 0.62f) / 0.09f + y * y / 0.12f <= 1.0f;
  const bool tail = x < -0.6f && x > -0.95f && std::fabs(y) < (-0.6f - x) * 1.4f;
  bool ribs = false;
  for (int i = 0; i < 4; ++i) {
    const float rx = -0.45f + 0.25f * static_cast<float>(i);
    ribs = ribs || (std::fabs(x - rx) < 0.05f && std::fabs(y) < 0.42f - 0.04f * static_cast<float>(i));
  }
  return spine || head || tail || ribs;
}

SpritePtr RunScreenArt::Fishbone() {
  static const SpritePtr s = Draw("Fishbone", kFishbone, &RunScreenArt::FishboneCovers);
  return s;
}

SpritePtr RunScreenArt::Premium() {
  static const SpritePtr s = Draw("Premium", {0.35f, 0.85f, 1.0f}, [](float x, float y) {
    return std::fabs(x) * 1.1f + std::fabs(y) <= 0.9f;
  });
  return s;
}

SpritePtr RunScreenArt::PauseSign() {
  static const SpritePtr s = Draw("Pause", {1, 1, 1}, [](float x, float y) {
    return std::fabs(y) < 0.7f && std::fabs(x) > 0.15f && std::fabs(x) < 0.55f;
  });
  return s;
}
