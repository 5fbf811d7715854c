#pragma once
// A row or a column of children, `spacing` units apart. Along each axis a child keeps its
// own size, or, where the group controls that axis (childControlWidth/Height), takes its
// preferred size; a controlled axis with childForceExpand set also shares out the room
// left (along the row or column) or fills the room (across it).

#include "platform/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  HorizontalOrVerticalLayoutGroup() = default;
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& o) = default;

  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

 protected:
  // `mainAxis` 0 lays out a row, 1 a column.
  Vector2 PreferredAlong(const Vector2& size, int mainAxis) const;
  void LayoutAlong(const Vector2& size, int mainAxis);

 private:
  bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  float ChildSize(const RectTransform& child, const Vector2& size, int axis) const;
};

}  // namespace engine
