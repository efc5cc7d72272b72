#pragma once

#include "engine/ui/layout_group.h"

namespace zv {

// Children in one row or one column, in sibling order (left to right, top to bottom).
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  // Set each child's width / height (otherwise children keep their own size).
  bool childControlWidth = false;
  bool childControlHeight = false;
  // With the size controlled: along the row or column the children share the free
  // length evenly; across it they fill the node.
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  Vec2 PreferredSize() const override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
  void Arrange() override;

 private:
  bool vertical_;
};

}  // namespace zv
