#pragma once

#include "engine/ui/layout_group.h"

namespace zv {

// Equal cells in rows, filled left to right and top to bottom.
class GridLayoutGroup : public ClonableComponent<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  Vec2 PreferredSize() const override;
  // Columns and rows for the current children and width.
  int ColumnCount() const;
  int RowCount() const;

 protected:
  void Arrange() override;
};

}  // namespace zv
