/*
 * Paints a node's rectangle with a sprite or, lacking one, a plain shape, in full or cut down to a
 * fill amount. OnDraw settles the rectangle through drawnRect, drops draws that would show
 * nothing, then picks the whole, linear or radial path. A linear fill shortens the rectangle and
 * its texture coordinates together, or clips the whole drawing; a radial fill cuts outline pieces
 * against wedges and submits the result as one mesh.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/geometry.h"
#include "engine/render/renderer.h"

namespace zv {

namespace {

constexpr int kCornerSegments = 8;

// Maps a point to 0..1 across the rectangle, with v flipped because y grows upwards and v
// downwards: the top edge gets v = 0. A side of zero length gives 0 instead of a division by zero.
Vec2 UvOf(const Rect& r, Vec2 p) {
  return {r.width != 0 ? (p.x - r.x) / r.width : 0.0f,
          r.height != 0 ? 1.0f - (p.y - r.y) / r.height : 0.0f};
}

}  // namespace

void Image::SetNativeSize() {
  if (sprite_ && node())
    node()->SetSize({static_cast<float>(sprite_->width()), static_cast<float>(sprite_->height())});
}

Rect Image::drawnRect() const {
  Rect r = node() ? node()->rect() : Rect{};
  if (!preserveAspect_ || !sprite_ || sprite_->height() == 0 || r.height == 0) return r;
  float want = static_cast<float>(sprite_->width()) / sprite_->height();
  float have = r.width / r.height;
  Vec2 c = r.center();
  // A 200 by 100 sprite in a 300 by 100 rectangle wants 2 but has 3, so the width shrinks to 200
  // and 50 units stay free on each side; a rectangle too tall for the sprite loses height instead.
  if (have > want) {
    float w = r.height * want;
    return {c.x - w * 0.5f, r.y, w, r.height};
  }
  float h = r.width / want;
  return {r.x, c.y - h * 0.5f, r.width, h};
}

std::vector<Vec2> Image::ShapeOutline(const Rect& r) const {
  std::vector<Vec2> pts;
  switch (shape_) {
    case Shape::Polygon:
      for (Vec2 p : polygon_) pts.push_back(r.min() + p.Scale(r.size()));
      break;
    case Shape::RoundedRect: {
      float rad = std::clamp(cornerRadius_, 0.0f, std::min(r.width, r.height) * 0.5f);
      Vec2 centers[4] = {{r.x + r.width - rad, r.y + r.height - rad},
                         {r.x + rad, r.y + r.height - rad},
                         {r.x + rad, r.y + rad},
                         {r.x + r.width - rad, r.y + rad}};
      for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= kCornerSegments; ++s) {
          // Each corner turns 90 degrees on from where the last one ended, starting at the top
          // right, so the 36 points run counter-clockwise in one closed loop.
          float a = (90.0f * c + 90.0f * s / kCornerSegments) * kDeg2Rad;
          pts.push_back(centers[c] + Vec2{std::cos(a), std::sin(a)} * rad);
        }
      break;
    }
    default:
      pts = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  }
  return pts;
}

void Image::DrawWhole(Renderer& r, const Affine& m, const Rect& rect, const Texture* tex,
                      const Color& tint) {
  if (sprite_) {
    if (!tex) return;
    if (type_ == ImageType::Sliced && !sprite_->border().empty())
      r.DrawSliced(m, rect, tex, sprite_->border(), sprite_->border(), tint);
    else
      r.DrawTexture(m, rect, tex, {0, 0, 1, 1}, tint);
    return;
  }
  switch (shape_) {
    case Shape::Rect:
      r.FillRect(m, rect, tint);
      break;
    case Shape::RoundedRect:
      r.FillRoundedRect(m, rect, cornerRadius_, tint);
      break;
    case Shape::Circle:
      r.FillEllipse(m, rect, tint);
      break;
    case Shape::Polygon:
      r.FillPolygon(m, ShapeOutline(rect), tint);
      break;
  }
}

void Image::DrawLinearFill(Renderer& r, const Affine& m, const Rect& rect, const Texture* tex,
                           const Color& tint) {
  Rect part = rect;
  Rect uv{0, 0, 1, 1};
  if (fillMethod_ == FillMethod::Horizontal) {
    part.width = rect.width * fillAmount_;
    uv.width = fillAmount_;
    if (fillOrigin_ == FillOrigin::Right) {
      part.x = rect.x + rect.width - part.width;
      uv.x = 1.0f - fillAmount_;
    }
  } else {
    part.height = rect.height * fillAmount_;
    uv.height = fillAmount_;
    // A fill from the top keeps uv.y at 0, while one from the bottom needs the lower end of the
    // texture: at 0.25 it shows v from 0.75 to 1.
    if (fillOrigin_ == FillOrigin::Top)
      part.y = rect.y + rect.height - part.height;
    else
      uv.y = 1.0f - fillAmount_;
  }
  bool plainTexture =
      sprite_ ? type_ != ImageType::Sliced || sprite_->border().empty() : shape_ == Shape::Circle;
  if (!sprite_ && shape_ == Shape::Rect) {
    r.FillRect(m, part, tint);
  } else if (plainTexture) {
    const Texture* t = tex;
    if (!sprite_) {
      // Measured on the full rectangle, not the filled part, so the circle's texture size does not
      // change as the fill moves.
      PixelRect b = Renderer::Bounds(m, rect);
      t = r.CircleTexture(std::max(b.w, b.h));
    }
    r.DrawTexture(m, part, t, uv, tint);
  } else {
    // Slices and outlines cannot be cut by texture coordinates; clip the drawing instead.
    r.PushClip(Renderer::Bounds(m, part));
    DrawWhole(r, m, rect, tex, tint);
    r.PopClip();
  }
}

void Image::DrawRadialFill(Renderer& r, const Affine& m, const Rect& rect, const Texture* tex,
                           const Color& tint) {
  static constexpr float kOriginAngle[4] = {270.0f, 0.0f, 90.0f, 180.0f};
  float start = kOriginAngle[std::clamp(fillOrigin_, 0, 3)];
  // Angles grow counter-clockwise, so a clockwise fill is a negative sweep: origin 2 at 0.25 runs
  // from 90, the top, to 0, the right.
  float sweep = 360.0f * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);
  Vec2 c = rect.center();
  // Half the diagonal just reaches the corners from the centre; the extra unit takes the wedges
  // past them.
  float radius = rect.size().Length() * 0.5f + 1.0f;
  auto wedges = geometry::SectorWedges(c, radius, start, sweep);

  bool textured = sprite_ || shape_ == Shape::Circle;
  const Texture* t = tex;
  if (!sprite_ && shape_ == Shape::Circle) {
    PixelRect b = Renderer::Bounds(m, rect);
    t = r.CircleTexture(std::max(b.w, b.h));
  }
  // Convex pieces of the outline: the rectangle itself, or the outline's triangles.
  std::vector<std::vector<Vec2>> pieces;
  // ClipConvex needs convex pieces, so an untextured polygon or rounded rectangle is split into
  // triangles, while a textured circle uses the plain rectangle and leaves its round edge to the
  // texture.
  if (textured || shape_ == Shape::Rect) {
    pieces.push_back(ShapeOutline(rect));
  } else {
    std::vector<Vec2> outline = ShapeOutline(rect);
    std::vector<int> tri = geometry::Triangulate(outline);
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3)
      pieces.push_back({outline[tri[i]], outline[tri[i + 1]], outline[tri[i + 2]]});
  }
  std::vector<Vertex> v;
  std::vector<int> idx;
  for (const auto& wedge : wedges)
    for (const auto& piece : pieces) {
      std::vector<Vec2> poly = geometry::ClipConvex(piece, wedge);
      if (poly.size() < 3) continue;
      int base = static_cast<int>(v.size());
      for (Vec2 p : poly) v.push_back({p, Color::White(), UvOf(rect, p)});
      // A convex piece stays convex after clipping, so a fan from its first point covers it: 5
      // points give 3 triangles.
      for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k)
        idx.insert(idx.end(), {base, base + k, base + k + 1});
    }
  r.DrawMesh(m, v, idx, textured ? t : nullptr, tint);
}

void Image::OnDraw(const UiDrawContext& ctx, const Affine& m, const Color& tint) {
  if (tint.a <= 0.0f) return;
  Rect rect = drawnRect();
  if (rect.width == 0 || rect.height == 0) return;
  const Texture* tex = sprite_ ? sprite_->texture() : nullptr;
  // A sprite without a texture draws nothing; it does not fall back to the plain shape.
  if (sprite_ && !tex) return;
  Renderer& r = ctx.renderer;
  if (type_ != ImageType::Filled || fillAmount_ >= 1.0f) {
    DrawWhole(r, m, rect, tex, tint);
  } else if (fillAmount_ > 0.0f) {
    if (fillMethod_ == FillMethod::Radial360)
      DrawRadialFill(r, m, rect, tex, tint);
    else
      DrawLinearFill(r, m, rect, tex, tint);
  }
}

}  // namespace zv
