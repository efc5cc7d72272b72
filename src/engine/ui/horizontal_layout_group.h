#pragma once

#include "engine/ui/linear_layout_group.h"

namespace zv {

// Children in a row from the left.
class HorizontalLayoutGroup : public ClonableComponent<HorizontalLayoutGroup, LinearLayoutGroup> {
 public:
  HorizontalLayoutGroup() : ClonableComponent(false) {}
};

}  // namespace zv
