#pragma once
// A row: children from left to right in child order.

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)
 public:
  HorizontalLayoutGroup() = default;
  HorizontalLayoutGroup(const HorizontalLayoutGroup& o) = default;
  Vector2 PreferredSize(const Vector2& size) const override { return PreferredAlong(size, 0); }
  void SetLayout(const Vector2& size) override { LayoutAlong(size, 0); }
};

}  // namespace engine
