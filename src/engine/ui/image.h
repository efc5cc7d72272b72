#pragma once

#include <vector>

#include "engine/render/shape.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace zv {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
// Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.
struct FillOrigin {
  static constexpr int Left = 0, Right = 1;
  static constexpr int Bottom = 0, Top = 1;
  static constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
};

// A sprite or a shape over the node's rectangle, tinted by the colour; Filled shows only
// fillAmount of it, cut horizontally, vertically or as a clock hand sweeping round.
class Image : public ClonableComponent<Image, Graphic> {
 public:
  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  // Used when there is no sprite.
  Shape shape() const { return shape_; }
  void SetShape(Shape s) { shape_ = s; }
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }
  // Polygon shape: points in fractions of the rectangle, (0, 0) the lower-left corner.
  const std::vector<Vec2>& polygon() const { return polygon_; }
  void SetPolygon(std::vector<Vec2> points) { polygon_ = std::move(points); }

  ImageType type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : amount > 1 ? 1 : amount; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  // Keeps the sprite's proportions inside the rectangle.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  // Sizes the node to the sprite's pixels (one pixel, one design unit).
  void SetNativeSize();
  // The rectangle actually drawn in local units (differs from the node's with
  // preserveAspect).
  Rect drawnRect() const;

 protected:
  void OnDraw(const UiDrawContext& ctx, const Affine& toPixels, const Color& tint) override;

 private:
  void DrawWhole(Renderer& r, const Affine& m, const Rect& rect, const Texture* tex,
                 const Color& tint);
  void DrawLinearFill(Renderer& r, const Affine& m, const Rect& rect, const Texture* tex,
                      const Color& tint);
  void DrawRadialFill(Renderer& r, const Affine& m, const Rect& rect, const Texture* tex,
                      const Color& tint);
  std::vector<Vec2> ShapeOutline(const Rect& rect) const;

  SpritePtr sprite_;
  Shape shape_ = Shape::Rect;
  float cornerRadius_ = 0.0f;
  std::vector<Vec2> polygon_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace zv
