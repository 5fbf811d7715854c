/*
 * Converts a top-left position with y downwards into anchored placement for whatever pivot the
 * child has.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace engine {

void LayoutGroup::PlaceChild(RectTransform& child, float x, float y, float width, float height) {
  child.anchorMin = Vector2(0, 1);
  child.anchorMax = Vector2(0, 1);
  child.sizeDelta = Vector2(width, height);
  // With a centred pivot, (10, 20) and size 100 by 40 give (60, -40).
  child.anchoredPosition = Vector2(x + width * child.pivot.x, -(y + height * (1 - child.pivot.y)));
}

}  // namespace engine
