/*
 * Keeps the game's own colour and scale as a base and multiplies the control's effect onto it, so
 * repeated calls do not compound.
 */
#include "engine/ui/control_look.h"

namespace zv {

void ControlLook::Apply(Graphic* graphic, Node* node, const Color& tint, float scale) {
  if (graphic != graphic_.get()) {
    graphic_ = graphic;
    haveColor_ = false;
  }
  if (graphic) {
    if (!haveColor_ || !(graphic->color() == appliedColor_)) baseColor_ = graphic->color();
    appliedColor_ = baseColor_ * tint;
    haveColor_ = true;
    if (!(graphic->color() == appliedColor_)) graphic->SetColor(appliedColor_);
  }
  if (node != node_.get()) {
    node_ = node;
    haveScale_ = false;
  }
  if (node) {
    // From base 1, a scale of 0.92 sets 0.92; the next call finds that value unchanged and keeps
    // base 1.
    if (!haveScale_ || !(node->localScale() == appliedScale_)) baseScale_ = node->localScale();
    appliedScale_ = baseScale_ * scale;
    haveScale_ = true;
    if (!(node->localScale() == appliedScale_)) node->SetLocalScale(appliedScale_);
  }
}

}  // namespace zv
