#pragma once
// Draws a sprite as a quad in the object's x-y plane, tinted by `color`, optionally
// mirrored. Sprites are transparent: among themselves they are ordered by sortingLayerID,
// then sortingOrder (higher on top), then distance.

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer)
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer& o) = default;

  RendererKind kind() const override { return RendererKind::Sprite; }

  SpritePtr sprite;  // may be null (nothing is drawn)
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  // The sprite's box placed in the world; a zero box at the object without a sprite.
  Bounds bounds() const override;
};

}  // namespace engine
