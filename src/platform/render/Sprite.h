#pragma once
// A sprite: a rectangle of a texture, with a pivot and a pixels-per-unit scale.
//   rect           the part of the texture, in pixels (origin at the texture's lower left)
//   pivot          the sprite's origin, normalised within rect ((0.5, 0.5) = centre)
//   pixelsPerUnit  pixels that make one world unit
//   bounds         the local box, in world units, around the pivot (z extent 0)
// Held through std::shared_ptr (SpritePtr); the texture is shared, never copied.

#include <memory>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/render/Bounds.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture2D.h"

namespace engine {

class Sprite : public Asset {
 public:
  Sprite(TexturePtr texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit = 100.0f,
         std::string name = "Sprite");

  // A sprite over `rect` of `texture`; `pivot` normalised. A null texture gives a null
  // sprite and an error line; a rect reaching outside the texture is clipped to it;
  // pixelsPerUnit <= 0 becomes 100.
  static std::shared_ptr<Sprite> Create(TexturePtr texture, const Rect& rect,
                                        const Vector2& pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);

  // Never null for a sprite made by Create (the constructor accepts null; uv then spans 0..1).
  const TexturePtr& texture() const { return m_Texture; }
  const Rect& rect() const { return m_Rect; }
  // Normalised pivot, as given.
  const Vector2& pivotNormalized() const { return m_Pivot; }
  // Pivot in pixels from the rect's lower-left corner.
  Vector2 pivot() const { return {m_Pivot.x * m_Rect.width, m_Pivot.y * m_Rect.height}; }
  float pixelsPerUnit() const { return m_PixelsPerUnit; }
  const Bounds& bounds() const { return m_Bounds; }
  // Texture coordinates of the rect's corners (lower left, upper right) in [0, 1].
  Vector2 uvMin() const;
  Vector2 uvMax() const;

 private:
  TexturePtr m_Texture;
  Rect m_Rect;
  Vector2 m_Pivot{0.5f, 0.5f};
  float m_PixelsPerUnit = 100.0f;
  Bounds m_Bounds;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
