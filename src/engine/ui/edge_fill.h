#pragma once

#include "engine/math/rect.h"
#include "engine/ui/graphic.h"

namespace zv {

// Carries the image on its node out to the edges of the output. A canvas fits a page
// column (the canvas's child the node lies in) into the window; where the window is wider
// or taller than that column, every side on which the node's rectangle reaches the
// column's edge is filled to the output's edge in the image's colour, so a screen's
// backdrop (or a dim over it) covers the whole window instead of leaving bars. Only the
// sides are drawn (the image draws its own rectangle) and taps there land on nothing.
class EdgeFill : public ClonableComponent<EdgeFill, Graphic> {
 public:
  EdgeFill() { SetRaycastTarget(false); }

  // The output-pixel rectangles the fill covers for a node box inside a column box on an
  // output of the given size (all in pixels, y down); empty rectangles are left out.
  struct Strips {
    Rect parts[4];
    int count = 0;
  };
  static Strips SideStrips(const Rect& nodeBox, const Rect& columnBox, Vec2 output);

 protected:
  void OnDraw(const UiDrawContext& ctx, const Affine& toPixels, const Color& tint) override;
};

}  // namespace zv
