/*
 * Works out a grid from the child count, the constraint and the node's width, then puts each child
 * in its cell. RowCount builds on ColumnCount unless the rows are fixed, and both PreferredSize
 * and Arrange start from these two. A flexible grid reads the node's current width, so its
 * preferred height changes with that width.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

namespace zv {

int GridLayoutGroup::ColumnCount() const {
  int n = static_cast<int>(LayoutChildren().size());
  int count = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return count;
    case Constraint::FixedRowCount:
      // Rounds up so that no child is left without a cell: 7 children in 3 rows give (7 + 2) / 3 =
      // 3 columns.
      return std::max(1, (n + count - 1) / count);
    case Constraint::Flexible:
      break;
  }
  float width = node()->size().x - padding.left - padding.right;
  float step = cellSize.x + spacing.x;
  // The last column has no gap after it, so one gap is added to the width: 320 with cells of 100
  // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps float rounding from losing an exact fit.
  int fit = step > 0.0f ? static_cast<int>(std::floor((width + spacing.x + 0.001f) / step)) : 1;
  return std::clamp(fit, 1, std::max(1, n));
}

int GridLayoutGroup::RowCount() const {
  int n = static_cast<int>(LayoutChildren().size());
  if (constraint == Constraint::FixedRowCount) return std::max(1, constraintCount);
  int columns = ColumnCount();
  return std::max(n > 0 ? 1 : 0, (n + columns - 1) / columns);
}

Vec2 GridLayoutGroup::PreferredSize() const {
  int columns = ColumnCount();
  int rows = RowCount();
  auto span = [](int count, float cell, float gap) {
    return count > 0 ? count * cell + (count - 1) * gap : 0.0f;
  };
  return {span(columns, cellSize.x, spacing.x) + padding.left + padding.right,
          span(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange() {
  auto children = LayoutChildren();
  if (children.empty()) return;
  int columns = ColumnCount();
  int rows = RowCount();
  // A row-count constraint can leave fewer children than cells: the columns shrink.
  columns = std::min(columns, static_cast<int>(children.size()));
  Vec2 used{columns * cellSize.x + (columns - 1) * spacing.x,
            rows * cellSize.y + (rows - 1) * spacing.y};
  Vec2 inner = node()->size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
  // A grid larger than the node has no spare room to share out, so it starts at the padding
  // whatever the alignment.
  float x0 = padding.left + std::max(0.0f, inner.x - used.x) * AlignmentFraction(0);
  float y0 = padding.top + std::max(0.0f, inner.y - used.y) * AlignmentFraction(1);
  for (std::size_t i = 0; i < children.size(); ++i) {
    int col = static_cast<int>(i) % columns;
    int row = static_cast<int>(i) / columns;
    PlaceChild(children[i], x0 + col * (cellSize.x + spacing.x),
               y0 + row * (cellSize.y + spacing.y), cellSize);
  }
}

}  // namespace zv
