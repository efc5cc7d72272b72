/*
 * Keeps the enabled canvases in a registry, fits a root canvas's design rectangle into the output,
 * and walks its node tree to draw or collect graphics. The design size comes first; scale, offset
 * and the canvas-to-pixel transform are derived from it and the output size on each call. Draw
 * refreshes the rectangle before walking the tree, so a changed window size is already in force
 * for that draw.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace zv {

namespace {

std::vector<Canvas*>& Registry() {
  // Never destroyed: a scene torn down at exit still unregisters its canvases.
  static auto& canvases = *new std::vector<Canvas*>();
  return canvases;
}

// The context is passed by value, so a group's alpha reaches the node's subtree but not its
// siblings: a group at 0.5 inside another at 0.5 draws at 0.25.
void DrawNode(Node* n, UiDrawContext ctx) {
  if (!n->activeInHierarchy()) return;
  for (auto* g : n->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    ctx.alpha = g->ignoreParentGroups() ? g->alpha() : ctx.alpha * g->alpha();
  }
  if (ctx.alpha <= 0.0f) return;
  for (auto& c : n->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get())) g->Draw(ctx);
  auto* mask = n->GetComponent<RectMask>();
  bool masked = mask && mask->isActiveAndEnabled();
  // Pushed after the node's own graphics have drawn, so the mask clips only the children. The pop
  // must stay paired with it, or later siblings would be clipped too.
  if (masked)
    ctx.renderer.PushClip(Renderer::Bounds(ctx.canvasToPixels * n->WorldMatrix(), n->rect()));
  for (auto& child : n->children()) DrawNode(child.get(), ctx);
  if (masked) ctx.renderer.PopClip();
}

void CollectNode(const Node* n, std::vector<Graphic*>& out) {
  if (!n->activeInHierarchy()) return;
  for (auto& c : n->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
  for (auto& child : n->children()) CollectNode(child.get(), out);
}

}  // namespace

Vec2 Canvas::OutputPixels() {
  Display& d = Display::Instance();
  if (d.isOpen() && d.pixelWidth() > 0 && d.pixelHeight() > 0)
    return {static_cast<float>(d.pixelWidth()), static_cast<float>(d.pixelHeight())};
  return {kReferenceWidth, 1920.0f};
}

Vec2 Canvas::designSize() const {
  if (fixed_) return fixedSize_;
  Vec2 px = OutputPixels();
  // A 1920 × 1080 output gives a height of 607.5. With a minimum of 1920 the design becomes about
  // 3413 × 1920 instead, which keeps the output's aspect.
  const float height = kReferenceWidth * px.y / px.x;
  if (height < minDesignHeight_) return {minDesignHeight_ * px.x / px.y, minDesignHeight_};
  return {kReferenceWidth, height};
}

void Canvas::SetMinDesignHeight(float height) {
  minDesignHeight_ = std::max(height, 0.0f);
  Refresh();
}

void Canvas::SetDesignSize(Vec2 size) {
  fixed_ = true;
  fixedSize_ = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
  Refresh();
}

float Canvas::scaleFactor() const {
  Vec2 px = OutputPixels(), d = designSize();
  // The smaller ratio lets the whole design fit: a fixed 1080 × 1920 in a 1920 × 1080 output
  // scales by 0.5625, leaving bars of 656.25 pixels left and right.
  return std::min(px.x / d.x, px.y / d.y);
}

Vec2 Canvas::pixelOffset() const {
  Vec2 px = OutputPixels(), d = designSize();
  float s = scaleFactor();
  return {(px.x - d.x * s) * 0.5f, (px.y - d.y * s) * 0.5f};
}

Affine Canvas::CanvasToPixels() const {
  float s = scaleFactor();
  Vec2 o = pixelOffset();
  // Canvas y grows upwards and pixel y downwards, hence the negative scale: y = 0 lands on the
  // design rectangle's bottom edge, y = height on its top edge at o.y.
  return {s, 0.0f, 0.0f, -s, o.x, o.y + designSize().y * s};
}

Vec2 Canvas::PixelToCanvas(Vec2 pixel) const {
  return CanvasToPixels().Inverse().Apply(pixel);
}
Vec2 Canvas::CanvasToPixel(Vec2 point) const {
  return CanvasToPixels().Apply(point);
}

Vec2 Canvas::WindowToCanvas(Vec2 windowPoint) const {
  return PixelToCanvas(windowPoint.Scale(Display::Instance().pixelsPerPoint()));
}

Vec2 Canvas::CanvasToWindow(Vec2 point) const {
  Vec2 ppp = Display::Instance().pixelsPerPoint();
  Vec2 px = CanvasToPixel(point);
  return {px.x / ppp.x, px.y / ppp.y};
}

bool Canvas::isRootCanvas() const {
  Node* n = node();
  return n && (!n->parent() || !n->parent()->GetComponentInParent<Canvas>());
}

void Canvas::Refresh() {
  Node* n = node();
  if (!n || !isRootCanvas()) return;
  Vec2 d = designSize();
  n->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  n->SetPivot({0.5f, 0.5f});
  n->SetSizeDelta(d);
  // The scene root's rectangle is centred on the origin, so this puts the canvas's
  // lower-left corner at the world origin.
  n->SetAnchoredPosition(d * 0.5f);
  n->SetLocalRotation(0.0f);
  n->SetLocalScale(1.0f);
  if (d != refreshedSize_) {
    // Stored before raising, so a listener that calls Refresh again at the same size does not
    // raise the event a second time.
    refreshedSize_ = d;
    Resized().Raise(this);
  }
}

void Canvas::Draw(Renderer& renderer) {
  Refresh();
  UiDrawContext ctx{renderer, CanvasToPixels(), 1.0f, scaleFactor()};
  DrawNode(node(), ctx);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  if (node()) CollectNode(node(), out);
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry())
    if (c->isRootCanvas()) out.push_back(c);
  // Stable, so canvases with equal sorting order keep their registry order: the one enabled later
  // draws on top.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
  return out;
}

Event<Canvas*>& Canvas::Resized() {
  // Never destroyed, as the registry: components still unsubscribe at exit.
  static auto& resized = *new Event<Canvas*>();
  return resized;
}

void Canvas::RefreshAll() {
  for (Canvas* c : Registry()) c->Refresh();
}

void Canvas::OnEnable() {
  Registry().push_back(this);
  Refresh();
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace zv
