#pragma once
// Where text (or a layout group's children) sits inside a rectangle: upper/middle/lower
// times left/center/right.

#include "platform/core/Math.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// Horizontal factor (0 left, 0.5 centre, 1 right) and vertical factor measured from the top
// (0 upper, 0.5 middle, 1 lower).
inline Vector2 TextAnchorFactors(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
