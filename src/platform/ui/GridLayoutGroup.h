#pragma once
// A grid of equal cells (cellSize, `spacing` apart). Children fill it in child order from
// `startCorner`, along `startAxis` first: with a horizontal start axis a row fills before
// the next begins. The number of columns (or rows) is fixed by `constraint`, or, when
// Flexible, as many as fit along the start axis.

#include "platform/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
  ENGINE_COMPONENT(GridLayoutGroup)
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  GridLayoutGroup() = default;
  GridLayoutGroup(const GridLayoutGroup& o) = default;

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  Vector2 PreferredSize(const Vector2& size) const override;
  void SetLayout(const Vector2& size) override;

  // Columns and rows used for `count` children in a group of `size`.
  void GridSize(const Vector2& size, int count, int& columns, int& rows) const;

 private:
  int ChildCount() const;
  int Fit(float room, int axis) const;
};

}  // namespace engine
