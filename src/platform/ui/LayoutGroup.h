#pragma once
// Base of the containers that place their children: each frame, before the children are
// drawn or hit-tested, the UI system asks the group to place its active children (those
// not ignoring layout, see LayoutElement) in child order inside its rectangle less
// `padding`. A placed child is anchored to the group's top-left corner; its anchoredPosition
// and sizeDelta are written by the group. `childAlignment` places the children's block when
// it is smaller (or larger) than the room inside the padding.

#include "platform/core/Math.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class LayoutGroup : public UIBehaviour {
 public:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& o) = default;

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The size the group's content wants (padding included), given the group's own current
  // `size` (grids wrap at their width).
  virtual Vector2 PreferredSize(const Vector2& size) const = 0;
  // Places the children inside a rectangle of `size` canvas units.
  virtual void SetLayout(const Vector2& size) = 0;

 protected:
  // Places `child` with its top-left corner at (x, y) from the group's top-left corner
  // (y grows downwards) and the given size.
  static void PlaceChild(RectTransform& child, float x, float y, float width, float height);
};

}  // namespace engine
