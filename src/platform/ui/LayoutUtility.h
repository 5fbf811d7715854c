#pragma once
// Sizes the layout reads. The preferred size of an object is, per axis: its LayoutElement's
// preferred value when set, else its layout group's content size, else its text's size
// (wrapped at its current width), else its image's native size, else 0.
// The layout size of a child is what a layout group that does not control that axis uses:
// the child's current size, or its preferred size where a ContentSizeFitter sizes it.

#include "platform/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;

class LayoutUtility {
 public:
  // `parentSize` is the size of rt's parent rectangle, to find rt's current size.
  static float GetPreferredSize(const RectTransform& rt, const Vector2& parentSize, int axis);
  static float GetLayoutSize(const RectTransform& rt, const Vector2& parentSize, int axis);
  // The size rt has inside a parent of `parentSize`, from its anchors and sizeDelta.
  static Vector2 CurrentSize(const RectTransform& rt, const Vector2& parentSize);
  // A child that layout groups place: active and not ignoring layout.
  static bool TakesPartInLayout(const GameObject* go);
};

}  // namespace engine
