#pragma once

#include "engine/math/vec2.h"
#include "engine/scene/component.h"

namespace zv {

// Clips everything below its node to the node's rectangle (its screen-aligned bounds when
// rotated). Scroll views put one on their viewport.
class RectMask : public ClonableComponent<RectMask> {
 public:
  // False when an enabled RectMask on the node or above it leaves the point outside.
  static bool Reveals(const Node* node, Vec2 worldPoint);
};

}  // namespace zv
