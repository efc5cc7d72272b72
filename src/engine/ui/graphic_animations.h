#pragma once

#include "engine/animation/tween_animation.h"
#include "engine/math/color.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/world/world_renderer.h"

namespace zv {

// Animation player entries for the looks of widgets and world renderers: colour, fade
// and fill, to go with the node entries of tween_animation.h.
namespace animation_setters {
inline void GraphicColor(Graphic& g, const Color& c) {
  g.SetColor(c);
}
inline void GraphicAlpha(Graphic& g, const float& a) {
  g.SetAlpha(a);
}
inline void GroupAlpha(CanvasGroup& group, const float& a) {
  group.SetAlpha(a);
}
inline void FillAmount(Image& image, const float& amount) {
  image.SetFillAmount(amount);
}
inline void RendererColor(WorldRenderer& r, const Color& c) {
  r.SetColor(c);
}
}  // namespace animation_setters

using ColorAnimation = PropertyAnimation<Graphic, Color, &animation_setters::GraphicColor>;
// Only the alpha of the graphic's colour; the rest of the colour is left as it is.
using GraphicAlphaAnimation = PropertyAnimation<Graphic, float, &animation_setters::GraphicAlpha>;
using CanvasGroupAlphaAnimation =
    PropertyAnimation<CanvasGroup, float, &animation_setters::GroupAlpha>;
using FillAmountAnimation = PropertyAnimation<Image, float, &animation_setters::FillAmount>;
using RendererColorAnimation =
    PropertyAnimation<WorldRenderer, Color, &animation_setters::RendererColor>;

}  // namespace zv
