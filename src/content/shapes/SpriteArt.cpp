#include "content/shapes/SpriteArt.h"

#include "platform/render/Texture2D.h"

using namespace engine;

SpritePtr SpriteArt::Rasterise(const char* name, const std::function<Color(const Vector2 (&samples)[4])>& pixel) {
  auto tex = Texture2D::Create(kSize, kSize, name);
  tex->wrapMode = TextureWrapMode::Clamp;
  Vector2 samples[4];
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      for (int s = 0; s < 4; ++s) {
        samples[s].x = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / kSize * 2.0f - 1.0f;
        samples[s].y = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / kSize * 2.0f - 1.0f;
      }
      tex->SetPixel(x, y, pixel(samples));
    }
  tex->Apply();
  return Sprite::Create(tex, Rect(0, 0, kSize, kSize));
}

SpritePtr SpriteArt::Coverage(const char* name, const Color& color, const Covers& inside) {
  return Rasterise(name, [&](const Vector2 (&samples)[4]) {
    int hits = 0;
    for (const Vector2& p : samples) hits += inside(p.x, p.y) ? 1 : 0;
    Color c = color;
    c.a *= static_cast<float>(hits) / 4.0f;
    return c;
  });
}

SpritePtr SpriteArt::Layers(const char* name, const std::vector<Layer>& layers) {
  return Rasterise(name, [&](const Vector2 (&samples)[4]) {
    Color sum{0, 0, 0, 0};
    for (const Vector2& p : samples)
      for (const Layer& l : layers)
        if (l.inside(p.x, p.y)) {
          sum.r += l.color.r * l.color.a;
          sum.g += l.color.g * l.color.a;
          sum.b += l.color.b * l.color.a;
          sum.a += l.color.a;
          break;
        }
    // Straight (not premultiplied) colour with the covered share as alpha.
    Color c{0, 0, 0, sum.a / 4.0f};
    if (sum.a > 0) c = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4.0f};
    return c;
  });
}

SpritePtr SpriteArt::Average(const char* name, const std::function<Color(float, float)>& colour) {
  return Rasterise(name, [&](const Vector2 (&samples)[4]) {
    Color sum{0, 0, 0, 0};
    for (const Vector2& p : samples) {
      const Color c = colour(p.x, p.y);
      sum.r += c.r * 0.25f;
      sum.g += c.g * 0.25f;
      sum.b += c.b * 0.25f;
      sum.a += c.a * 0.25f;
    }
    return sum;
  });
}
