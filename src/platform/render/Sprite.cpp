/*
 * Turns a rectangle of a shared texture into a sprite: a local box in world units, and texture
 * coordinates for drawing. Create checks and clips its input, then passes it to the constructor,
 * which works out the box once. The uv methods divide by the texture's size on each call, so they
 * follow a later change of that size while the rect stays in pixels.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

#include "platform/app/Debug.h"

namespace engine {

Sprite::Sprite(TexturePtr texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
               std::string name)
    : Asset(std::move(name)),
      m_Texture(std::move(texture)),
      m_Rect(rect),
      m_Pivot(pivot),
      m_PixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {
  // A 200 x 100 rect at 100 pixels per unit gives w = 2 and h = 1. With pivot (0, 0) the centre is
  // then (1, 0.5) and the extents are (1, 0.5).
  const float w = m_Rect.width / m_PixelsPerUnit, h = m_Rect.height / m_PixelsPerUnit;
  // The pivot is the local origin: the box spans -pivot .. (1 - pivot) of the size.
  m_Bounds.center = Vector3((0.5f - m_Pivot.x) * w, (0.5f - m_Pivot.y) * h, 0.0f);
  m_Bounds.extents = Vector3(w * 0.5f, h * 0.5f, 0.0f);
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
  if (!texture) {
    Debug::LogError("Sprite::Create needs a texture.");
    return nullptr;
  }
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  // Both edges are clamped, not the position and size, so cutting the left side also shortens the
  // width: x = -10 with width 30 on a 64-pixel texture becomes x = 0, width 20. A rect wholly
  // outside ends with no area but still makes a sprite.
  const float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, tw);
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, th);
  const Rect clipped(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  if (!(clipped == rect))
    Debug::LogWarning("Sprite::Create: the rectangle reaches outside the texture; clipped.",
                      texture.get());
  if (pixelsPerUnit <= 0)
    Debug::LogWarning("Sprite::Create: pixelsPerUnit must be positive; using 100.", texture.get());
  std::string name = texture->name();
  return std::make_shared<Sprite>(std::move(texture), clipped, pivot, pixelsPerUnit, std::move(name));
}

Vector2 Sprite::uvMin() const {
  if (!m_Texture) return {0, 0};
  return {m_Rect.x / static_cast<float>(m_Texture->width()),
          m_Rect.y / static_cast<float>(m_Texture->height())};
}

Vector2 Sprite::uvMax() const {
  if (!m_Texture) return {1, 1};
  return {(m_Rect.x + m_Rect.width) / static_cast<float>(m_Texture->width()),
          (m_Rect.y + m_Rect.height) / static_cast<float>(m_Texture->height())};
}

}  // namespace engine
