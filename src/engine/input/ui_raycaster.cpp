/*
 * Finds the topmost UI graphic under a screen point and converts points between screen, canvas and
 * node space. Conversions for a fixed-size canvas pass through output pixels, while a canvas that
 * follows the window, or no canvas at all, leaves the point unchanged.
 */
#include "engine/input/ui_raycaster.h"

#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace zv {

namespace {

// Screen design space: 1080 units across the output, as tall as its aspect asks, origin
// at the lower-left. A canvas that follows the window has exactly this space; one with a
// fixed design size is reached through output pixels.
Vec2 ScreenToPixel(Vec2 screen) {
  // Pixel y runs down from the top, hence the flip. With a reference width of 1080 and a 2160x3840
  // output, s is 2 and height 1920, so (100, 1900) becomes (200, 40).
  Vec2 px = Canvas::OutputPixels();
  float s = px.x / Canvas::kReferenceWidth;
  float height = px.y / s;
  return {screen.x * s, (height - screen.y) * s};
}

Vec2 PixelToScreen(Vec2 pixel) {
  Vec2 px = Canvas::OutputPixels();
  float s = px.x / Canvas::kReferenceWidth;
  float height = px.y / s;
  return {pixel.x / s, height - pixel.y / s};
}

Vec2 ScreenToCanvas(const Canvas* canvas, Vec2 screen) {
  if (!canvas || canvas->followsWindow()) return screen;
  return canvas->PixelToCanvas(ScreenToPixel(screen));
}

Vec2 CanvasToScreen(const Canvas* canvas, Vec2 point) {
  if (!canvas || canvas->followsWindow()) return point;
  return PixelToScreen(canvas->CanvasToPixel(point));
}

const Canvas* RootCanvasOf(const Node& node) {
  const Canvas* found = nullptr;
  // No early exit: the outermost canvas overwrites nested ones.
  for (const Node* n = &node; n; n = n->parent())
    if (auto* c = n->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace

UiRaycaster::Hit UiRaycaster::Cast(Vec2 screen) {
  auto canvases = Canvas::RootCanvases();
  std::vector<Graphic*> graphics;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    if (!canvas->isActiveAndEnabled()) continue;
    graphics.clear();
    canvas->CollectGraphics(graphics);
    // The point is converted per canvas, as their spaces may differ.
    Vec2 world = ScreenToCanvas(canvas, screen);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->Raycast(world)) return {(*g)->node(), {}};
  }
  return {};
}

Vec2 UiRaycaster::WorldToScreen(Vec2 world) {
  auto canvases = Canvas::RootCanvases();
  return CanvasToScreen(canvases.empty() ? nullptr : canvases.front(), world);
}

Vec2 UiRaycaster::ScreenToLocal(const Node& node, Vec2 screen) {
  return node.InverseTransformPoint(ScreenToCanvas(RootCanvasOf(node), screen));
}

Vec2 UiRaycaster::ScreenCenter(const Node& node) {
  // The rectangle's centre is local, so it goes to world space first.
  Vec2 world = node.TransformPoint(node.rect().center());
  return CanvasToScreen(RootCanvasOf(node), world);
}

}  // namespace zv
