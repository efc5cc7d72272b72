/*
 * Draws a node's sprite or, without one, a plain shape, in a local rectangle placed by the pivot.
 * Simple mode draws one image, sliced if the sprite has a border; tiled mode covers the rectangle
 * in steps from its lower-left corner. Hit tests use the same rectangle whatever the shape.
 */
#include "engine/world/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace zv {

void SpriteRenderer::SetNativeSize() {
  if (sprite_)
    size_ = {sprite_->width() / sprite_->pixelsPerUnit(),
             sprite_->height() / sprite_->pixelsPerUnit()};
}

Rect SpriteRenderer::localRect() const {
  // The pivot is a fraction of the size and lands on the node's origin: size 2 by 4 with pivot
  // (0.5, 0.5) starts at (-1, -2).
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

bool SpriteRenderer::Contains(Vec2 world) const {
  return node() && localRect().Contains(node()->InverseTransformPoint(world));
}

void SpriteRenderer::DrawWorld(Renderer& renderer, const Affine& worldToPixels) {
  if (!node() || color_.a <= 0.0f) return;
  Affine m = worldToPixels * node()->WorldMatrix();
  Rect r = localRect();
  if (!sprite_) {
    switch (shape_) {
      case Shape::Rect:
        renderer.FillRect(m, r, color_);
        break;
      case Shape::RoundedRect:
        renderer.FillRoundedRect(m, r, cornerRadius_, color_);
        break;
      case Shape::Circle:
        renderer.FillEllipse(m, r, color_);
        break;
      case Shape::Polygon: {
        std::vector<Vec2> pts;
        for (Vec2 p : polygon_) pts.push_back(r.min() + p.Scale(r.size()));
        renderer.FillPolygon(m, pts, color_);
        break;
      }
    }
    return;
  }
  const Texture* tex = sprite_->texture();
  if (!tex) return;
  // The origin moves to the opposite edge so that the negative width still covers the same area.
  if (flipX_) r = {r.x + r.width, r.y, -r.width, r.height};
  if (flipY_) r = {r.x, r.y + r.height, r.width, -r.height};
  if (drawMode_ == SpriteDrawMode::Simple) {
    if (!sprite_->border().empty()) {
      float ppu = sprite_->pixelsPerUnit();
      SpriteBorder b = sprite_->border();
      // The border goes in twice: as the sprite holds it, and divided by pixels per unit to give
      // its thickness in local units.
      renderer.DrawSliced(m, r, tex, b, {b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu},
                          color_);
    } else {
      renderer.DrawTexture(m, r, tex, {0, 0, 1, 1}, color_);
    }
    return;
  }
  Vec2 tile = tileSize_;
  if (tile.x <= 0 || tile.y <= 0)
    tile = {sprite_->width() / sprite_->pixelsPerUnit(),
            sprite_->height() / sprite_->pixelsPerUnit()};
  float w = std::fabs(r.width), h = std::fabs(r.height);
  float x0 = std::min(r.x, r.x + r.width), y0 = std::min(r.y, r.y + r.height);
  // Guard against a tile so small that the loop would never end.
  tile.x = std::max(tile.x, w / 512.0f);
  tile.y = std::max(tile.y, h / 512.0f);
  // The small tolerance keeps rounding from adding a sliver of a tile at the far edge.
  for (float y = 0; y < h - 1e-5f; y += tile.y) {
    float th = std::min(tile.y, h - y);
    for (float x = 0; x < w - 1e-5f; x += tile.x) {
      // Width 2.5 with tiles of 1 gives 1, 1 and 0.5; the last tile takes a uv width of 0.5, so
      // the image is cut rather than squeezed.
      float tw = std::min(tile.x, w - x);
      // Tiles grow from the lower-left; a cut tile keeps its lower-left part.
      Rect uv{0.0f, 1.0f - th / tile.y, tw / tile.x, th / tile.y};
      renderer.DrawTexture(m, {x0 + x, y0 + y, tw, th}, tex, uv, color_);
    }
  }
}

}  // namespace zv
