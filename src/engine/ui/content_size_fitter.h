#pragma once

#include "engine/math/vec2.h"
#include "engine/scene/component.h"

namespace zv {

// Sizes its node to what the node's layout group needs, on the axes asked for. The
// node's pivot stays put, so a top-pivoted list grows downwards.
class ContentSizeFitter : public ClonableComponent<ContentSizeFitter> {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Called by the layout group before it places its children.
  void Fit(Vec2 preferred);
};

}  // namespace zv
