#pragma once

#include <vector>

#include "engine/render/shape.h"
#include "engine/render/sprite.h"
#include "engine/world/world_renderer.h"

namespace zv {

enum class SpriteDrawMode { Simple, Tiled };

// Draws a sprite (or, without one, a shape) at an explicit width and height in world
// units around a pivot, stretched or tiled.
class SpriteRenderer : public ClonableComponent<SpriteRenderer, WorldRenderer> {
 public:
  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  // Sets the size to the sprite's pixels over its pixels per unit.
  void SetNativeSize();
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  SpriteDrawMode drawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode m) { drawMode_ = m; }
  // Tiled: the size of one tile in world units (zero: the sprite's native size).
  Vec2 tileSize() const { return tileSize_; }
  void SetTileSize(Vec2 s) { tileSize_ = s; }
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  void SetFlip(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
  }
  Shape shape() const { return shape_; }
  void SetShape(Shape s) { shape_ = s; }
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }
  // Polygon shape: points in units of the size, (0, 0) the lower-left corner.
  void SetPolygon(std::vector<Vec2> points) { polygon_ = std::move(points); }

  // The drawn rectangle in the node's local space.
  Rect localRect() const;
  bool Contains(Vec2 world) const;

 protected:
  void DrawWorld(Renderer& renderer, const Affine& worldToPixels) override;

 private:
  SpritePtr sprite_;
  Vec2 size_{1.0f, 1.0f};
  Vec2 pivot_{0.5f, 0.5f};
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vec2 tileSize_{};
  bool flipX_ = false;
  bool flipY_ = false;
  Shape shape_ = Shape::Rect;
  float cornerRadius_ = 0.0f;
  std::vector<Vec2> polygon_;
};

}  // namespace zv
