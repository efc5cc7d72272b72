#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/math/affine.h"
#include "engine/math/vec2.h"
#include "engine/scene/component.h"

namespace zv {

class Graphic;
class Renderer;

// The root of a UI tree. Its node becomes a rectangle of the design size (1080 units wide
// and as tall as the window's aspect asks, unless a fixed size is set) whose lower-left
// corner is the world origin of the tree; the design rectangle is fitted into the output,
// centred, with bars where the aspects differ. Graphics draw depth first in hierarchy
// order; canvases draw by sorting order, over the world.
class Canvas : public ClonableComponent<Canvas> {
 public:
  static constexpr float kReferenceWidth = 1080.0f;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  Vec2 designSize() const;
  // Fixes the design size instead of following the window's aspect.
  void SetDesignSize(Vec2 size);
  bool followsWindow() const { return !fixed_; }
  // While following the window, the design is never shorter than this: in a window wider
  // than the portrait design it keeps this height and grows wider instead, so a page laid
  // out for a phone keeps its size in the middle and its backdrops reach the sides. 0 = off.
  void SetMinDesignHeight(float height);

  // Output pixels per design unit, and where the design rectangle's top-left sits.
  float scaleFactor() const;
  Vec2 pixelOffset() const;
  Affine CanvasToPixels() const;
  Vec2 PixelToCanvas(Vec2 pixel) const;
  Vec2 CanvasToPixel(Vec2 point) const;
  // Window coordinates as SDL reports them (points from the top-left).
  Vec2 WindowToCanvas(Vec2 windowPoint) const;
  Vec2 CanvasToWindow(Vec2 point) const;

  // A canvas with no canvas above it; nested canvases draw as part of their parent.
  bool isRootCanvas() const;
  // Puts the node's rectangle in step with the design size.
  void Refresh();
  void Draw(Renderer& renderer);
  // The graphics under this canvas on active nodes, in draw order (the last is on top).
  void CollectGraphics(std::vector<Graphic*>& out) const;

  // Enabled root canvases in draw order.
  static std::vector<Canvas*> RootCanvases();
  static void RefreshAll();
  // Raised when a root canvas takes a new design size (the window changed shape), before
  // it is drawn in that size.
  static Event<Canvas*>& Resized();
  // The output size canvases fit into: the open display's, or 1080 × 1920 without one.
  static Vec2 OutputPixels();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
  bool fixed_ = false;
  Vec2 fixedSize_{kReferenceWidth, 1920.0f};
  float minDesignHeight_ = 0.0f;
  Vec2 refreshedSize_{};
};

}  // namespace zv
