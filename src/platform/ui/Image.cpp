#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace engine {

bool Image::ComputeDrawRect(const Rect& rect, const Vector2& pivot, Rect& out, Vector2& uvMin,
                            Vector2& uvMax) const {
  const Sprite* s = activeSprite().get();
  uvMin = s ? s->uvMin() : Vector2(0, 0);
  uvMax = s ? s->uvMax() : Vector2(1, 1);
  out = rect;
  if (preserveAspect && s && s->rect().width > 0 && s->rect().height > 0 && rect.width > 0 && rect.height > 0) {
    const float spriteRatio = s->rect().width / s->rect().height;
    const float rectRatio = rect.width / rect.height;
    // A 200 by 100 sprite in a 100 by 100 rectangle is limited by width: its height becomes 50,
    // and a pivot y of 0.5 moves it up 25.
    if (spriteRatio > rectRatio) {
      const float h = rect.width / spriteRatio;
      out.y += (rect.height - h) * pivot.y;
      out.height = h;
    } else {
      const float w = rect.height * spriteRatio;
      out.x += (rect.width - w) * pivot.x;
      out.width = w;
    }
  }
  if (type == Type::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    float& pos = axis == 0 ? out.x : out.y;
    float& len = axis == 0 ? out.width : out.height;
    const float uvLen = uvMax[axis] - uvMin[axis];
    // Position and texture are cut by the same fraction, so the picture is cropped, not squeezed.
    // At a fill of 0.25, a 200-pixel length starts 150 further on and keeps 50.
    if (fillOrigin == 1) {
      pos += len * (1 - f);
      uvMin[axis] += uvLen * (1 - f);
    } else {
      uvMax[axis] = uvMin[axis] + uvLen * f;
    }
    // Comes last because the shift above needs the uncut length.
    len *= f;
  }
  return out.width > 0 && out.height > 0;
}

Vector2 Image::nativeSize() const {
  const Sprite* s = activeSprite().get();
  if (!s) return {0, 0};
  return s->rect().size() * (100.0f / s->pixelsPerUnit());
}

}  // namespace engine
