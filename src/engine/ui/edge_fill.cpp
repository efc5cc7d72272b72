/*
 * Extends an image's colour from its node to the output's edges. OnDraw brings the node and its
 * page column into output pixels, SideStrips works out up to four rectangles around the node, and
 * each is filled in the image's colour with the inherited alpha.
 */
#include "engine/ui/edge_fill.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace zv {

namespace {

// Half a pixel of slack: a column scaled to fit reaches the output's edge only roughly.
constexpr float kReach = 0.5f;

// Takes the minimum and maximum again after the transform, because the canvas matrix flips y and
// swaps the corners.
Rect PixelBox(const Affine& m, const Rect& r) {
  Vec2 a = m.Apply(r.min()), b = m.Apply(r.max());
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

// The node's ancestor (or itself) directly under the root canvas: the page column.
const Node* ColumnOf(const Node* n) {
  for (; n && n->parent(); n = n->parent()) {
    const Canvas* canvas = n->parent()->GetComponent<Canvas>();
    if (canvas && canvas->isRootCanvas()) return n;
  }
  return nullptr;
}

}  // namespace

EdgeFill::Strips EdgeFill::SideStrips(const Rect& node, const Rect& column, Vec2 output) {
  const float nx0 = node.x, ny0 = node.y, nx1 = node.x + node.width, ny1 = node.y + node.height;
  // With a column from 656.25 to 1263.75 on a 1920 wide output, a node at 656.25 extends to 0,
  // while one at 670 stays. The min keeps a node already past the edge from being pulled back.
  const float ex0 = nx0 <= column.x + kReach ? std::min(0.0f, nx0) : nx0;
  const float ey0 = ny0 <= column.y + kReach ? std::min(0.0f, ny0) : ny0;
  const float ex1 = nx1 >= column.x + column.width - kReach ? std::max(output.x, nx1) : nx1;
  const float ey1 = ny1 >= column.y + column.height - kReach ? std::max(output.y, ny1) : ny1;
  Strips s;
  auto add = [&s](float x0, float y0, float x1, float y1) {
    if (x1 - x0 > 0.0f && y1 - y0 > 0.0f) s.parts[s.count++] = {x0, y0, x1 - x0, y1 - y0};
  };
  // The left and right strips take the corners and the other two only the node's width, so no
  // strips overlap and a translucent colour is not blended twice.
  add(ex0, ey0, nx0, ey1);
  add(nx1, ey0, ex1, ey1);
  add(nx0, ey0, nx1, ny0);
  add(nx0, ny1, nx1, ey1);
  return s;
}

void EdgeFill::OnDraw(const UiDrawContext& ctx, const Affine& toPixels, const Color&) {
  const Image* image = node()->GetComponent<Image>();
  if (!image || !image->isActiveAndEnabled()) return;
  Color color = image->color();
  color.a *= ctx.alpha;
  if (color.a <= 0.0f) return;
  const Node* column = ColumnOf(node());
  if (!column) return;
  const Rect nodeBox = PixelBox(toPixels, node()->rect());
  const Rect columnBox = PixelBox(ctx.canvasToPixels * column->WorldMatrix(), column->rect());
  const Strips strips = SideStrips(nodeBox, columnBox, Canvas::OutputPixels());
  for (int i = 0; i < strips.count; ++i)
    ctx.renderer.FillRect(Affine::Identity(), strips.parts[i], color);
}

}  // namespace zv
