/*
 * Works out how many columns and rows a grid needs, reports the size they take, and places each
 * child in its cell. GridSize is the shared step: PreferredSize and SetLayout both pass it the
 * number of participating children, so measuring and placing start from the same grid. SetLayout
 * then narrows that grid to the cells really used before aligning it.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypeCache.h"

namespace engine {

namespace {
// Rounds up so a partly filled line still counts: 7 children in lines of 3 give 9 / 3 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

int GridLayoutGroup::ChildCount() const {
  int n = 0;
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) n += LayoutUtility::TakesPartInLayout(t->GetChild(i)->gameObject());
  return n;
}

int GridLayoutGroup::Fit(float room, int axis) const {
  const float step = cellSize[axis] + spacing[axis];
  // Avoids dividing by zero or a negative step; the huge count puts all children on one line in
  // practice.
  if (step <= 0) return 1 << 20;
  // n cells have only n - 1 gaps, so one spacing is added to the room: 320 with cells of 100 and
  // gaps of 10 gives 330 / 110 = 3. The small tolerance keeps rounding from losing a cell that
  // fits exactly.
  return std::max(1, static_cast<int>(std::floor((room + spacing[axis] + 1e-3f) / step)));
}

void GridLayoutGroup::GridSize(const Vector2& size, int count, int& columns, int& rows) const {
  columns = rows = 0;
  if (count <= 0) return;
  const int fixed = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = fixed;
      rows = CeilDiv(count, columns);
      break;
    case Constraint::FixedRowCount:
      rows = fixed;
      columns = CeilDiv(count, rows);
      break;
    case Constraint::Flexible:
      if (startAxis == Axis::Horizontal) {
        columns = Fit(size.x - padding.horizontal(), 0);
        rows = CeilDiv(count, columns);
      } else {
        rows = Fit(size.y - padding.vertical(), 1);
        columns = CeilDiv(count, rows);
      }
      break;
  }
}

Vector2 GridLayoutGroup::PreferredSize(const Vector2& size) const {
  const int n = ChildCount();
  int columns = 0, rows = 0;
  GridSize(size, n, columns, rows);
  const auto extent = [&](int cells, int axis) {
    return cells <= 0 ? 0.0f : static_cast<float>(cells) * cellSize[axis] + static_cast<float>(cells - 1) * spacing[axis];
  };
  // Capped at the child count, so 2 children in 4 fixed columns ask for the width of 2.
  return {extent(std::min(columns, std::max(n, 0)), 0) + padding.horizontal(),
          extent(std::min(rows, std::max(n, 0)), 1) + padding.vertical()};
}

void GridLayoutGroup::SetLayout(const Vector2& size) {
  const int n = ChildCount();
  if (n == 0) return;
  int columns = 0, rows = 0;
  GridSize(size, n, columns, rows);
  // Cells along the start axis per line, and the cells actually used on each axis.
  const bool horizontal = startAxis == Axis::Horizontal;
  const int perLine = std::max(1, horizontal ? columns : rows);
  // Can differ from GridSize's counts: 5 children in 4 fixed columns with a vertical start axis
  // get 2 rows, so lines hold 2 and only 3 columns are used.
  const int usedX = horizontal ? std::min(perLine, n) : CeilDiv(n, perLine);
  const int usedY = horizontal ? CeilDiv(n, perLine) : std::min(perLine, n);
  const Vector2 block(static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x,
                      static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y);
  const Vector2 align = TextAnchorFactors(childAlignment);
  // The alignment factor shares out the spare room: with no padding, a block of 210 in a width of
  // 300 at factor 0.5 starts at 45.
  const Vector2 start(padding.left + (size.x - padding.horizontal() - block.x) * align.x,
                      padding.top + (size.y - padding.vertical() - block.y) * align.y);
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  Transform* t = transform();
  int index = 0;
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* c = t->GetChild(i)->gameObject();
    if (!LayoutUtility::TakesPartInLayout(c)) continue;
    int x = horizontal ? index % perLine : index / perLine;
    int y = horizontal ? index / perLine : index % perLine;
    // Mirrors within the used cells, so with 3 used columns the first child goes to column 2.
    if (fromRight) x = usedX - 1 - x;
    if (fromBottom) y = usedY - 1 - y;
    PlaceChild(*UiTypeCache::Find<RectTransform>(c, ui_kind::kRectTransform), start.x + static_cast<float>(x) * (cellSize.x + spacing.x),
               start.y + static_cast<float>(y) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    ++index;
  }
}

}  // namespace engine
