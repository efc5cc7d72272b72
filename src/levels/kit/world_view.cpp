/*
 * Draws a piece of the world into an interface rectangle and turns rectangle points back into
 * world points, both through the one WorldToLocal transform, so that lookup and picture agree.
 */
#include "levels/kit/world_view.h"

#include "engine/render/renderer.h"
#include "engine/ui/ui_draw_context.h"
#include "engine/world/world_renderer.h"

zv::Affine WorldView::WorldToLocal() const {
  const zv::Rect r = node()->rect();
  // Pixels of rectangle per world unit: a height of 500 over a viewHeight of 10 gives 50, so a
  // point 2 units right of the eye lands 100 right of the rectangle's centre.
  const float k = viewHeight > 0.0f ? r.height / viewHeight : 1.0f;
  const zv::Node* camera = eye.get();
  const zv::Vec2 centre = camera ? camera->position() : zv::Vec2{};
  return zv::Affine::TRS(r.center() - centre * k, 0.0f, {k, k});
}

zv::Vec2 WorldView::LocalToWorld(zv::Vec2 local) const {
  return WorldToLocal().Inverse().Apply(local);
}

void WorldViewSettings::Remap(const zv::CloneMap& map) {
  world = map.Remap(world);
  eye = map.Remap(eye);
}

void WorldView::OnDraw(const zv::UiDrawContext& ctx, const zv::Affine& toPixels, const zv::Color&) {
  const zv::Node* root = world.get();
  if (!root) return;
  const zv::Rect r = node()->rect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  ctx.renderer.PushClip(zv::Renderer::Bounds(toPixels, r));
  zv::WorldRenderer::DrawAll(ctx.renderer, toPixels * WorldToLocal(), root);
  ctx.renderer.PopClip();
}
