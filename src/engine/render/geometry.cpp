/*
 * Cuts shapes into simple pieces for drawing, using cross products to tell on which side of an
 * edge a point lies. Triangulate and ClipConvex both read the winding from SignedArea first, so
 * callers may pass points in either order. The functions do not depend on each other's results,
 * keep no state and return new vectors.
 */
#include "engine/render/geometry.h"

#include <cmath>

namespace zv::geometry {

namespace {

float SignedArea(const std::vector<Vec2>& p) {
  float a = 0.0f;
  // j trails i and starts at the last point, so the closing edge is counted; with no points the
  // loop does not run and the wrapped j goes unused.
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += Vec2::Cross(p[j], p[i]);
  return a * 0.5f;
}

bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Points on an edge count as inside; a, b and c must run counter-clockwise.
  return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 &&
         Vec2::Cross(a - c, p - c) >= 0;
}

}  // namespace

std::vector<int> Triangulate(const std::vector<Vec2>& polygon) {
  std::vector<int> out;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return out;
  std::vector<int> idx(n);
  // Work counter-clockwise so an ear is a left turn.
  bool ccw = SignedArea(polygon) >= 0;
  // The list holds indices into the caller's polygon, so the output needs no mapping back. For the
  // square (0,0), (1,0), (1,1), (0,1) the first ear is 3, 0, 1 and the final fan adds 1, 2, 3.
  for (int i = 0; i < n; ++i) idx[i] = ccw ? i : n - 1 - i;
  int guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    const int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i) {
      int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (Vec2::Cross(b - a, c - b) <= 0) continue;
      bool empty = true;
      for (int k : idx) {
        if (k == ia || k == ib || k == ic) continue;
        if (InsideTriangle(polygon[k], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    // A degenerate polygon (collinear points) has no ear; fan out the rest.
    if (!clipped) break;
  }
  for (std::size_t i = 1; i + 1 < idx.size(); ++i)
    out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
  return out;
}

std::vector<Vec2> ClipConvex(const std::vector<Vec2>& subject, const std::vector<Vec2>& clip) {
  std::vector<Vec2> out = subject;
  if (clip.size() < 3) return {};
  float orient = SignedArea(clip) >= 0 ? 1.0f : -1.0f;
  for (std::size_t e = 0; e < clip.size() && !out.empty(); ++e) {
    Vec2 a = clip[e], b = clip[(e + 1) % clip.size()];
    auto inside = [&](Vec2 p) { return orient * Vec2::Cross(b - a, p - a) >= 0; };
    std::vector<Vec2> in = std::move(out);
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
      Vec2 cur = in[i], prev = in[(i + in.size() - 1) % in.size()];
      bool cIn = inside(cur), pIn = inside(prev);
      if (cIn != pIn) {
        Vec2 d = cur - prev;
        float denom = Vec2::Cross(b - a, d);
        // An edge almost parallel to the clip line would divide by nearly zero, so the crossing is
        // then put at prev.
        float t = std::fabs(denom) < 1e-12f ? 0.0f : Vec2::Cross(a - prev, b - a) / -denom;
        out.push_back(prev + d * t);
      }
      if (cIn) out.push_back(cur);
    }
  }
  return out;
}

std::vector<std::vector<Vec2>> SectorWedges(Vec2 center, float radius, float startDeg,
                                            float sweepDeg) {
  std::vector<std::vector<Vec2>> wedges;
  // A zero sweep would give zero pieces to divide by below.
  if (std::fabs(sweepDeg) < 1e-4f) return wedges;
  // A sweep of 200 degrees gives 3 pieces of about 66.7 each.
  int pieces = static_cast<int>(std::ceil(std::fabs(sweepDeg) / 90.0f));
  float step = sweepDeg / pieces;
  // The far edge of each piece sits outside the circle so the wedge covers it.
  float far = radius / std::cos(std::fabs(step) * 0.5f * kDeg2Rad);
  for (int i = 0; i < pieces; ++i) {
    float a0 = (startDeg + step * i) * kDeg2Rad, a1 = (startDeg + step * (i + 1)) * kDeg2Rad;
    float am = (a0 + a1) * 0.5f;
    wedges.push_back({center, center + Vec2{std::cos(a0), std::sin(a0)} * far,
                      center + Vec2{std::cos(am), std::sin(am)} * far,
                      center + Vec2{std::cos(a1), std::sin(a1)} * far});
  }
  return wedges;
}

}  // namespace zv::geometry
