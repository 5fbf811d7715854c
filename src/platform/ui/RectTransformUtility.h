#pragma once
// Conversions between screen points (pixels, origin bottom-left) and UI rectangles. Canvases
// are screen-space overlays, so no camera is involved.

#include "platform/core/Math.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
 public:
  // The screen point in `rect`'s own units, relative to its pivot. False (and `local`
  // untouched) when rect is null or has a zero scale.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen, Vector2& local);
};

}  // namespace engine
