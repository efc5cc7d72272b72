/*
 * Hit tests and drawing share one gate: a graphic that is disabled, inactive or without a node
 * neither takes pointers nor draws.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"

namespace zv {

bool Graphic::Raycast(Vec2 worldPoint) const {
  if (!raycastTarget_ || !isActiveAndEnabled() || !node()) return false;
  if (!node()->ContainsWorldPoint(worldPoint)) return false;
  if (!RectMask::Reveals(node(), worldPoint)) return false;
  return CanvasGroup::BlocksRaycastsAt(node());
}

Canvas* Graphic::canvas() const {
  return node() ? node()->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::Draw(const UiDrawContext& ctx) {
  if (!isActiveAndEnabled() || !node()) return;
  // Works on a copy, so the group's alpha is applied afresh at each draw and never builds up in
  // color_.
  Color tint = color_;
  tint.a *= ctx.alpha;
  OnDraw(ctx, ctx.canvasToPixels * node()->WorldMatrix(), tint);
}

}  // namespace zv
