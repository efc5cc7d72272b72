#pragma once

#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/component.h"

namespace zv {

// An orthographic camera looking at the world from its node's position. Its size is half
// the view's height in world units; the width follows the output's aspect. The first
// enabled camera is the main one, which the display draws the world through.
class Camera : public ClonableComponent<Camera> {
 public:
  static Camera* main();

  float orthographicSize() const { return size_; }
  void SetOrthographicSize(float size) { size_ = size > 1e-4f ? size : 1e-4f; }
  const Color& backgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }

  // Width over height of the output.
  float aspect() const;
  // The visible width and height in world units.
  Vec2 viewSize() const;
  // Output pixels per world unit.
  float pixelsPerUnit() const;

  Affine WorldToPixels() const;
  Vec2 WorldToPixel(Vec2 world) const;
  Vec2 PixelToWorld(Vec2 pixel) const;
  // Window coordinates as SDL reports them (points from the top-left).
  Vec2 WorldToScreenPoint(Vec2 world) const;
  Vec2 ScreenToWorldPoint(Vec2 windowPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float size_ = 5.0f;
  Color background_ = Color::Black();
};

}  // namespace zv
