#pragma once

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace zv {

// The look of a control: a tint on its target graphic and a scale on its node, applied
// on top of whatever colour and scale the game gave them. A colour or scale changed from
// outside since the last apply becomes the new base, so game code can still recolour a
// control's graphic.
class ControlLook {
 public:
  void Apply(Graphic* graphic, Node* node, const Color& tint, float scale);

 private:
  Handle<Graphic> graphic_;
  bool haveColor_ = false;
  Color baseColor_{};
  Color appliedColor_{};
  Handle<Node> node_;
  bool haveScale_ = false;
  Vec2 baseScale_{1.0f, 1.0f};
  Vec2 appliedScale_{1.0f, 1.0f};
};

}  // namespace zv
