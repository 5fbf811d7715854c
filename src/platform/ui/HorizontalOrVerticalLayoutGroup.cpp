/*
 * Measures and places a run of children along a main axis, with the other axis as the cross axis.
 * The axis is a number, 0 or 1, that also indexes the vectors, so rows and columns share one path.
 * Measuring and placing both take child sizes from ChildSize, and both pass it the group's full
 * size rather than the padded room, because a child's anchors are fractions of the full rectangle.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypeCache.h"

namespace engine {

namespace {
// Padding before the content (left, top) and in total along an axis.
float PadStart(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }
float PadTotal(const RectOffset& p, int axis) { return axis == 0 ? p.horizontal() : p.vertical(); }
}  // namespace

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, const Vector2& size, int axis) const {
  return controls(axis) ? LayoutUtility::GetPreferredSize(child, size, axis)
                        : LayoutUtility::GetLayoutSize(child, size, axis);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredAlong(const Vector2& size, int main) const {
  const int cross = 1 - main;
  float along = 0, across = 0;
  int n = 0;
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* c = t->GetChild(i)->gameObject();
    if (!LayoutUtility::TakesPartInLayout(c)) continue;
    const RectTransform& rt = *UiTypeCache::Find<RectTransform>(c, ui_kind::kRectTransform);
    along += ChildSize(rt, size, main);
    across = std::max(across, ChildSize(rt, size, cross));
    ++n;
  }
  // Gaps lie only between children: three children have two gaps.
  if (n > 1) along += spacing * static_cast<float>(n - 1);
  Vector2 out;
  out[main] = along + PadTotal(padding, main);
  out[cross] = across + PadTotal(padding, cross);
  return out;
}

void HorizontalOrVerticalLayoutGroup::LayoutAlong(const Vector2& size, int main) {
  const int cross = 1 - main;
  const Vector2 align = TextAnchorFactors(childAlignment);  // y measured from the top
  Vector2 inner;
  inner[main] = size[main] - PadTotal(padding, main);
  inner[cross] = size[cross] - PadTotal(padding, cross);

  Transform* t = transform();
  float total = 0;
  int n = 0;
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* c = t->GetChild(i)->gameObject();
    if (!LayoutUtility::TakesPartInLayout(c)) continue;
    total += ChildSize(*UiTypeCache::Find<RectTransform>(c, ui_kind::kRectTransform), size, main);
    ++n;
  }
  // With no children there is nothing to place, and the division by n below needs at least one.
  if (n == 0) return;
  total += spacing * static_cast<float>(n - 1);
  float extra = 0;
  // Only spare room is shared out; children that overflow keep their sizes. With 320 units inside
  // the padding and three 50-unit children 10 apart, total is 170 and each child gains 50. Setting
  // total to the full room then leaves no offset for the alignment.
  if (controls(main) && expands(main) && total < inner[main]) {
    extra = (inner[main] - total) / static_cast<float>(n);
    total = inner[main];
  }

  // An overflowing run makes the difference negative, so a factor of 0.5 spills it equally past
  // both ends.
  float cursor = PadStart(padding, main) + (inner[main] - total) * align[main];
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* c = t->GetChild(i)->gameObject();
    if (!LayoutUtility::TakesPartInLayout(c)) continue;
    RectTransform& rt = *UiTypeCache::Find<RectTransform>(c, ui_kind::kRectTransform);
    Vector2 s;
    s[main] = ChildSize(rt, size, main) + extra;
    s[cross] = controls(cross) && expands(cross) ? inner[cross] : ChildSize(rt, size, cross);
    Vector2 pos;
    pos[main] = cursor;
    pos[cross] = PadStart(padding, cross) + (inner[cross] - s[cross]) * align[cross];
    PlaceChild(rt, pos.x, pos.y, s.x, s.y);
    cursor += s[main] + spacing;
  }
}

}  // namespace engine
