#include "minis/draw.h"

#include <algorithm>
#include <cmath>

#include "minis/PrimaryPointer.h"
#include "platform/app/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

void draw::Start() {
  SpriteRenderer* sr = GetComponent<SpriteRenderer>();
  spriteRend = sr;
  if (!sr || !sr->sprite || !sr->sprite->texture()) {
    Debug::LogWarning("draw: no sprite to scratch on; the brush stays off.", this);
    return;
  }
  const Sprite& source = *sr->sprite;
  const Texture2D& src = *source.texture();
  TexturePtr tex = Texture2D::Create(src.width(), src.height(), src.name() + " (scratch)");
  tex->filterMode = FilterMode::Bilinear;
  tex->wrapMode = TextureWrapMode::Clamp;
  src.GetPixels(*m_Colors);
  tex->SetPixels(*m_Colors);
  tex->Apply();
  m_Texture = tex;
  m_Sprite = Sprite::Create(tex, source.rect(), {0.5f, 0.5f}, source.pixelsPerUnit());
  sr->sprite = *m_Sprite;
}

void draw::Update() {
  if (!PrimaryPointer::held()) {
    Drawing = false;
    return;
  }
  if (!*m_Texture) return;
  Vector3 world;
  if (!PrimaryPointer::WorldPoint(world)) return;
  RaycastHit2D h = Physics2D::Raycast(Vector2(world.x, world.y), Vector2(0, 0), 0.0f);
  // Off the sprite: the stroke waits (it goes on from lastPos when the pointer comes back).
  if (!h) return;
  hit = h;
  UpdateTexture();
  Drawing = true;
}

void draw::UpdateTexture() {
  Texture2D* tex = m_Texture->get();
  const Collider2D* volume = hit->collider.get();
  if (!tex || !volume) return;
  const int W = tex->width(), H = tex->height();
  const Bounds2D b = volume->bounds();
  const Vector2 size = b.size();
  if (!(size.x > 0) || !(size.y > 0)) return;  // a flat volume maps onto no pixel

  const glm::ivec2 P(static_cast<int>((hit->point.x - b.min.x) * (static_cast<float>(W) / size.x)),
                     static_cast<int>((hit->point.y - b.min.y) * (static_cast<float>(H) / size.y)));
  if (!*Drawing) lastPos = P;
  const glm::ivec2 L = *lastPos;
  const int r = erSize;

  // The brush's box, clipped to the texture. The far edges are one past the brush so that
  // pixels exactly `erSize` away on the right and top are erased as on the left and bottom.
  const int x0 = std::clamp(std::min(P.x, L.x) - r, 0, W), x1 = std::clamp(std::max(P.x, L.x) + r + 1, 0, W);
  const int y0 = std::clamp(std::min(P.y, L.y) - r, 0, H), y1 = std::clamp(std::max(P.y, L.y) + r + 1, 0, H);

  const Vector2 D(static_cast<float>(P.x - L.x), static_cast<float>(P.y - L.y));
  const float dd = glm::dot(D, D);
  // A stroke that has not moved (dd = 0) measures from L itself: its disc went in when the
  // pointer got there, so nothing changes and nothing divides by zero.
  // On a stroke's first frame L is P: the brush is a disc around it.
  const bool segment = *Drawing && dd > 0;
  const Vector2 from(L);
  const float r2 = static_cast<float>(r) * static_cast<float>(r);

  std::vector<Color>& colors = *m_Colors;
  const Color32 erased32(zeroAlpha);
  bool changed = false;
  for (int y = y0; y < y1; ++y) {
    const size_t row = static_cast<size_t>(W) * static_cast<size_t>(y);
    for (int x = x0; x < x1; ++x) {
      const Vector2 px(static_cast<float>(x), static_cast<float>(y));
      Vector2 nearest = from;
      if (segment) nearest = from + D * std::clamp(glm::dot(px - from, D) / dd, 0.0f, 1.0f);
      const Vector2 d = px - nearest;
      if (glm::dot(d, d) > r2) continue;
      Color& c = colors[row + static_cast<size_t>(x)];
      if (c == zeroAlpha) continue;
      c = zeroAlpha;
      tex->SetPixel32(x, y, erased32);  // the texture keeps the box for the upload
      ++*m_Erased;
      changed = true;
    }
  }
  lastPos = P;
  // The texture holds m_Colors again: only the box can differ, and only when a pixel did;
  // the renderer then sends just the erased pixels' box.
  if (changed) tex->Apply();
  if (SpriteRenderer* sr = *spriteRend; sr && sr->sprite != *m_Sprite) sr->sprite = *m_Sprite;
}
