#pragma once

#include "engine/ui/linear_layout_group.h"

namespace zv {

// Children stacked from the top down.
class VerticalLayoutGroup : public ClonableComponent<VerticalLayoutGroup, LinearLayoutGroup> {
 public:
  VerticalLayoutGroup() : ClonableComponent(true) {}
};

}  // namespace zv
