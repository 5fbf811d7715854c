#pragma once
// A picture (or, with no sprite, a plain rectangle of colour). Filled images show only the
// `fillAmount` part (0..1) of the picture, cut horizontally from the left (fillOrigin 0) or
// right (1), or vertically from the bottom (0) or top (1): health bars, timers. With
// preserveAspect the picture keeps its proportions inside the rectangle, placed by the
// rectangle's pivot.

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  Image() = default;
  Image(const Image& o) = default;

  SpritePtr sprite;          // may be null
  SpritePtr overrideSprite;  // set by sprite-swap transitions; shown instead of `sprite`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;  // read clamped to [0, 1]
  bool preserveAspect = false;

  Kind kind() const override { return Kind::Image; }

  // The sprite drawn: overrideSprite when set, else sprite; may be null.
  const SpritePtr& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

  // The part of `rect` (screen pixels; `pivot` its pivot) the picture covers and the texture
  // coordinates of that part's lower-left and upper-right corners. False when nothing shows
  // (an empty fill, an empty rectangle).
  bool ComputeDrawRect(const Rect& rect, const Vector2& pivot, Rect& out, Vector2& uvMin, Vector2& uvMax) const;

  // The sprite's size in canvas units (its pixels at 100 pixels per unit); 0 without one.
  Vector2 nativeSize() const;
};

}  // namespace engine
