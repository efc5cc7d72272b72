#pragma once

#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_draw_context.h"

namespace zv {

class Canvas;

// Base of everything a canvas draws on a rect node: a colour and whether pointer events
// may land on it.
class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  virtual void SetColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // True when a pointer at this world point (canvas units) hits this graphic: it is a
  // raycast target, active, the point lies in its rectangle and inside every enclosing
  // RectMask, and no enclosing CanvasGroup stops raycasts.
  virtual bool Raycast(Vec2 worldPoint) const;

  // The canvas this graphic is drawn by (nearest Canvas above, itself included).
  Canvas* canvas() const;

  // Draws with the context's alpha; called by the canvas in hierarchy order.
  void Draw(const UiDrawContext& ctx);

 protected:
  // toPixels maps the node's local units to pixels; tint is the colour with group alpha.
  virtual void OnDraw(const UiDrawContext& ctx, const Affine& toPixels, const Color& tint) = 0;

  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace zv
