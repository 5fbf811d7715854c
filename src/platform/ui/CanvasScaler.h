#pragma once
// How a root canvas maps its units to screen pixels. With ScaleWithScreenSize the canvas
// behaves as if the screen were `referenceResolution` units large: the scale factor blends
// between fitting the width (matchWidthOrHeight 0) and the height (1), geometrically, so
// that a 0.5 match between a wider and a taller screen gives the same factor either way.

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class CanvasScaler final : public Component {
  ENGINE_COMPONENT(CanvasScaler)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;                   // ConstantPixelSize: pixels per canvas unit
  Vector2 referenceResolution{800, 600};   // ScaleWithScreenSize: canvas units of the screen
  float matchWidthOrHeight = 0;            // 0 width .. 1 height

  // Pixels per canvas unit on a screen of `width` x `height` pixels; always > 0.
  float ComputeScaleFactor(float width, float height) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1.0f;
    const float m = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
    const float logW = std::log2(width / referenceResolution.x);
    const float logH = std::log2(height / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * m);
  }
};

}  // namespace engine
