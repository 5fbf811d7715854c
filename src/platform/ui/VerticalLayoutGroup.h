#pragma once
// A column: children from the top down in child order.

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)
 public:
  VerticalLayoutGroup() = default;
  VerticalLayoutGroup(const VerticalLayoutGroup& o) = default;
  Vector2 PreferredSize(const Vector2& size) const override { return PreferredAlong(size, 1); }
  void SetLayout(const Vector2& size) override { LayoutAlong(size, 1); }
};

}  // namespace engine
