/*
 * Turns a list of points into a strip of quads, with two vertices per point set half the width to
 * either side, and submits it as one mesh. Repeated points are removed first, since a zero-length
 * segment has no direction to take a normal from.
 */
#include "engine/world/line_renderer.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace zv {

void LineRenderer::DrawWorld(Renderer& renderer, const Affine& worldToPixels) {
  if (!node() || color_.a <= 0.0f || width_ <= 0.0f) return;
  std::vector<Vec2> pts;
  for (Vec2 p : points_)
    if (pts.empty() || Vec2::Distance(pts.back(), p) > 1e-6f) pts.push_back(p);
  if (loop_ && pts.size() > 2 && Vec2::Distance(pts.front(), pts.back()) < 1e-6f) pts.pop_back();
  const std::size_t n = pts.size();
  if (n < 2) return;
  Affine m = useWorldSpace_ ? worldToPixels : worldToPixels * node()->WorldMatrix();
  const float half = width_ * 0.5f;
  auto normal = [](Vec2 a, Vec2 b) {
    Vec2 d = (b - a).Normalized();
    return Vec2{-d.y, d.x};
  };
  std::vector<Vertex> v;
  v.reserve(n * 2 + 2);
  for (std::size_t i = 0; i < n; ++i) {
    bool hasPrev = loop_ || i > 0, hasNext = loop_ || i + 1 < n;
    Vec2 np = hasPrev ? normal(pts[(i + n - 1) % n], pts[i]) : Vec2{};
    Vec2 nn = hasNext ? normal(pts[i], pts[(i + 1) % n]) : Vec2{};
    Vec2 offset;
    if (!hasPrev) {
      offset = nn * half;
    } else if (!hasNext) {
      offset = np * half;
    } else {
      Vec2 miter = (np + nn).Normalized();
      // d is the cosine of half the turn, and dividing by it keeps the straight parts at full
      // width: a right-angle turn gives about 0.707, so the corner lies 1.41 half widths out.
      float d = Vec2::Dot(miter, np);
      // Very sharp turns would shoot the miter far out; cap it.
      float len = d > 0.25f ? half / d : half * 4.0f;
      // A full reversal makes the two normals cancel and leaves no miter direction, so the
      // previous segment's normal is used.
      offset = miter.SqrLength() > 0 ? miter * len : np * half;
    }
    v.push_back({pts[i] + offset, color_, {}});
    v.push_back({pts[i] - offset, color_, {}});
  }
  std::vector<int> idx;
  std::size_t segments = loop_ ? n : n - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    int a = static_cast<int>(2 * s), b = static_cast<int>(2 * ((s + 1) % n));
    idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
  renderer.DrawMesh(m, v, idx, nullptr, Color::White());
}

}  // namespace zv
