#include "engine/render/software_blitter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/pixel_rows.h"

namespace zv::software {

namespace {

inline void BlendPixel(std::uint32_t& d, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                       std::uint32_t a) {
  d = Over(d, r, g, b, a);
}

inline std::uint8_t UnitByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The pixel span [i0, i1) whose centres lie in [v0, v1), limited to [lo, hi).
inline void Span(float v0, float v1, int lo, int hi, int& i0, int& i1) {
  i0 = std::max(lo, static_cast<int>(std::ceil(v0 - 0.5f)));
  i1 = std::min(hi, static_cast<int>(std::ceil(v1 - 0.5f)));
}

inline std::uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

PixelRect Limit(SDL_Surface* s, const PixelRect& clip) {
  int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
  int x1 = std::min(clip.x + clip.w, s->w), y1 = std::min(clip.y + clip.h, s->h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void Clear(SDL_Surface* target, Rgba8 c) {
  std::uint32_t v = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
  for (int y = 0; y < target->h; ++y) std::fill_n(Row(target, y), target->w, v);
}

void FillRect(SDL_Surface* target, const PixelRect& clip, float x0, float y0, float x1, float y1,
              Rgba8 c) {
  if (c.a == 0) return;
  PixelRect lim = Limit(target, clip);
  int ix0, ix1, iy0, iy1;
  Span(x0, x1, lim.x, lim.x + lim.w, ix0, ix1);
  Span(y0, y1, lim.y, lim.y + lim.h, iy0, iy1);
  if (ix0 >= ix1 || iy0 >= iy1) return;
  if (c.a == 255) {
    std::uint32_t v = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
    for (int y = iy0; y < iy1; ++y) std::fill(Row(target, y) + ix0, Row(target, y) + ix1, v);
    return;
  }
  const std::uint32_t color = (std::uint32_t{c.a} << 24) | (c.r << 16) | (c.g << 8) | c.b;
  for (int y = iy0; y < iy1; ++y) BlendColorRow(Row(target, y) + ix0, ix1 - ix0, color);
}

void Blit(SDL_Surface* target, const PixelRect& clip, const std::uint32_t* pixels, int width,
          int height, float sx, float sy, float sw, float sh, float x0, float y0, float x1,
          float y1, bool flipX, bool flipY, Rgba8 tint) {
  if (tint.a == 0 || !pixels || x1 <= x0 || y1 <= y0 || sw <= 0 || sh <= 0) return;
  PixelRect lim = Limit(target, clip);
  int ix0, ix1, iy0, iy1;
  Span(x0, x1, lim.x, lim.x + lim.w, ix0, ix1);
  Span(y0, y1, lim.y, lim.y + lim.h, iy0, iy1);
  if (ix0 >= ix1 || iy0 >= iy1) return;
  const float kx = sw / (x1 - x0), ky = sh / (y1 - y0);
  const int sxMin = std::clamp(static_cast<int>(std::floor(sx)), 0, width - 1);
  const int sxMax = std::clamp(static_cast<int>(std::ceil(sx + sw)) - 1, sxMin, width - 1);
  const int syMin = std::clamp(static_cast<int>(std::floor(sy)), 0, height - 1);
  const int syMax = std::clamp(static_cast<int>(std::ceil(sy + sh)) - 1, syMin, height - 1);
  thread_local std::vector<int> columns;
  columns.resize(static_cast<std::size_t>(ix1 - ix0));
  for (int x = ix0; x < ix1; ++x) {
    float t = (x + 0.5f - x0) * kx;
    float u = flipX ? sx + sw - t : sx + t;
    columns[x - ix0] = std::clamp(static_cast<int>(std::floor(u)), sxMin, sxMax);
  }
  // Unscaled, unmirrored columns read the source row in order; anything else picks each
  // column through the table into a row of its own (once for the rows that sample the same
  // source row), and the blend runs over that.
  bool inOrder = true;
  for (int i = 1; i < ix1 - ix0 && inOrder; ++i) inOrder = columns[i] == columns[0] + i;
  const std::uint32_t tintPixel =
      (std::uint32_t{tint.a} << 24) | (tint.r << 16) | (tint.g << 8) | tint.b;
  const int n = ix1 - ix0;
  thread_local std::vector<std::uint32_t> picked;
  if (!inOrder) picked.resize(static_cast<std::size_t>(n));
  int pickedRow = -1;
  for (int y = iy0; y < iy1; ++y) {
    float t = (y + 0.5f - y0) * ky;
    float v = flipY ? sy + sh - t : sy + t;
    int srcY = std::clamp(static_cast<int>(std::floor(v)), syMin, syMax);
    const std::uint32_t* src = pixels + static_cast<std::size_t>(srcY) * width;
    std::uint32_t* out = Row(target, y) + ix0;
    if (inOrder) {
      BlendRow(out, src + columns[0], n, tintPixel);
      continue;
    }
    if (srcY != pickedRow) {
      for (int i = 0; i < n; ++i) picked[i] = src[columns[i]];
      pickedRow = srcY;
    }
    BlendRow(out, picked.data(), n, tintPixel);
  }
}

namespace {

struct Edge {
  // w(x, y) = a x + b y + c, positive inside for a counter-clockwise (in pixels) triangle.
  float a, b, c;
  bool inclusive;
};

Edge MakeEdge(const MeshVertex& p, const MeshVertex& q) {
  Edge e{p.y - q.y, q.x - p.x, p.x * q.y - p.y * q.x, false};
  // Top-left rule: an edge owns its pixels when it is a top or a left edge.
  e.inclusive = e.a > 0 || (e.a == 0 && e.b < 0);
  return e;
}

// One triangle made ready to fill: counter-clockwise, its edges, its bounds inside the
// clip, and what the spans of every row share.
struct TriangleSetup {
  MeshVertex v0, v1, v2;
  Edge edges[3];
  float inverseA[3];
  float inv;  // 1 / twice the area
  int x0, x1, y0, y1;
  bool flat;  // one colour at every vertex
  std::uint32_t flatTint;
  float du, dv;  // texture steps along a row, for a flat triangle
};

// False when the triangle has no area or lies outside the clip.
bool SetUpTriangle(const PixelRect& lim, const MeshVertex& v0, MeshVertex v1, MeshVertex v2,
                   TriangleSetup& t) {
  float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
  if (std::fabs(area) < 1e-6f) return false;
  if (area < 0) {
    std::swap(v1, v2);
    area = -area;
  }
  t.v0 = v0;
  t.v1 = v1;
  t.v2 = v2;
  t.edges[0] = MakeEdge(v1, v2);
  t.edges[1] = MakeEdge(v2, v0);
  t.edges[2] = MakeEdge(v0, v1);
  t.x0 = std::max(lim.x, static_cast<int>(std::floor(std::min({v0.x, v1.x, v2.x}))));
  t.x1 = std::min(lim.x + lim.w, static_cast<int>(std::ceil(std::max({v0.x, v1.x, v2.x}))));
  t.y0 = std::max(lim.y, static_cast<int>(std::floor(std::min({v0.y, v1.y, v2.y}))));
  t.y1 = std::min(lim.y + lim.h, static_cast<int>(std::ceil(std::max({v0.y, v1.y, v2.y}))));
  if (t.x0 >= t.x1 || t.y0 >= t.y1) return false;
  t.inv = 1.0f / area;
  t.flat = v0.r == v1.r && v0.r == v2.r && v0.g == v1.g && v0.g == v2.g && v0.b == v1.b &&
           v0.b == v2.b && v0.a == v1.a && v0.a == v2.a;
  const Rgba8 flatColor{UnitByte(v0.r), UnitByte(v0.g), UnitByte(v0.b), UnitByte(v0.a)};
  t.flatTint =
      (std::uint32_t{flatColor.a} << 24) | (flatColor.r << 16) | (flatColor.g << 8) | flatColor.b;
  const Edge& e0 = t.edges[0];
  const Edge& e1 = t.edges[1];
  t.du = (e0.a * (v0.u - v2.u) + e1.a * (v1.u - v2.u)) * t.inv;
  t.dv = (e0.a * (v0.v - v2.v) + e1.a * (v1.v - v2.v)) * t.inv;
  for (int i = 0; i < 3; ++i) t.inverseA[i] = t.edges[i].a != 0 ? 1.0f / t.edges[i].a : 0.0f;
  return true;
}

// The pixels of row y inside the triangle, [xs, xe), and each edge's value at the row
// (k) for the fills; false when the row has none.
// Each edge is evaluated afresh at every pixel centre, so the two triangles sharing an
// edge see exactly opposite values there. Along a row an edge's value only rises or only
// falls, so the pixels inside form one span: its ends are found by stepping from where
// the edge crosses the row, and every pixel between them is drawn.
bool RowSpan(const TriangleSetup& t, int y, float k[3], int& xs, int& xe) {
  const float py = y + 0.5f;
  xs = t.x0;
  xe = t.x1;
  bool empty = false;
  for (int i = 0; i < 3 && !empty; ++i) {
    const Edge& e = t.edges[i];
    const float ki = k[i] = e.b * py + e.c;
    auto inside = [&](int x) {
      float w = e.a * (x + 0.5f) + ki;
      return w > 0 || (w == 0 && e.inclusive);
    };
    if (e.a == 0) {
      empty = !inside(xs);
      continue;
    }
    float cross = -ki * t.inverseA[i] - 0.5f;
    if (!std::isfinite(cross)) cross = e.a > 0 ? static_cast<float>(xs) : static_cast<float>(xe);
    cross = std::clamp(cross, static_cast<float>(xs), static_cast<float>(xe));
    int x = static_cast<int>(std::floor(cross));
    if (e.a > 0) {  // inside from some pixel on: the first one
      x = std::clamp(x, xs, xe);
      while (x < xe && !inside(x)) ++x;
      while (x > xs && inside(x - 1)) --x;
      xs = x;
    } else {  // inside up to some pixel: one past the last one
      x = std::clamp(x + 1, xs, xe);
      while (x > xs && !inside(x - 1)) --x;
      while (x < xe && inside(x)) ++x;
      xe = x;
    }
    empty = xs >= xe;
  }
  return !empty && xs < xe;
}

// One colour over the triangle: texture coordinates step evenly along the row and each
// pixel is a tinted sample (or the colour itself), as a blit would draw it.
void FillFlatSpan(const TriangleSetup& t, const float k[3], std::uint32_t* row, int xs, int xe,
                  const std::uint32_t* pixels, int tw, int th) {
  const MeshVertex &v0 = t.v0, &v1 = t.v1, &v2 = t.v2;
  const float px0 = xs + 0.5f;
  const float b0s = (t.edges[0].a * px0 + k[0]) * t.inv, b1s = (t.edges[1].a * px0 + k[1]) * t.inv;
  float u = v0.u * b0s + v1.u * b1s + v2.u * (1.0f - b0s - b1s);
  float v = v0.v * b0s + v1.v * b1s + v2.v * (1.0f - b0s - b1s);
  thread_local std::vector<std::uint32_t> samples;
  samples.assign(static_cast<std::size_t>(xe - xs), 0xFFFFFFFFu);
  if (pixels)
    for (int x = xs; x < xe; ++x, u += t.du, v += t.dv) {
      int tx = std::clamp(static_cast<int>(u * tw), 0, tw - 1);
      int ty = std::clamp(static_cast<int>(v * th), 0, th - 1);
      samples[x - xs] = pixels[static_cast<std::size_t>(ty) * tw + tx];
    }
  BlendRow(row + xs, samples.data(), xe - xs, t.flatTint);
}

// Colours (and texture coordinates) interpolated at every pixel centre.
void FillShadedSpan(const TriangleSetup& t, const float k[3], std::uint32_t* row, int xs, int xe,
                    const std::uint32_t* pixels, int tw, int th) {
  const MeshVertex &v0 = t.v0, &v1 = t.v1, &v2 = t.v2;
  for (int x = xs; x < xe; ++x) {
    const float px = x + 0.5f;
    const float w0 = t.edges[0].a * px + k[0], w1 = t.edges[1].a * px + k[1];
    float b0 = w0 * t.inv, b1 = w1 * t.inv, b2 = 1.0f - b0 - b1;
    float r = v0.r * b0 + v1.r * b1 + v2.r * b2;
    float g = v0.g * b0 + v1.g * b1 + v2.g * b2;
    float b = v0.b * b0 + v1.b * b1 + v2.b * b2;
    float a = v0.a * b0 + v1.a * b1 + v2.a * b2;
    if (pixels) {
      float u = v0.u * b0 + v1.u * b1 + v2.u * b2, v = v0.v * b0 + v1.v * b1 + v2.v * b2;
      int tx = std::clamp(static_cast<int>(u * tw), 0, tw - 1);
      int ty = std::clamp(static_cast<int>(v * th), 0, th - 1);
      std::uint32_t s = pixels[static_cast<std::size_t>(ty) * tw + tx];
      a *= (s >> 24) * (1.0f / 255.0f);
      r *= ((s >> 16) & 0xFF) * (1.0f / 255.0f);
      g *= ((s >> 8) & 0xFF) * (1.0f / 255.0f);
      b *= (s & 0xFF) * (1.0f / 255.0f);
    }
    auto ia = static_cast<std::uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
    if (ia == 0) continue;
    auto ir = static_cast<std::uint32_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f + 0.5f);
    auto ig = static_cast<std::uint32_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f + 0.5f);
    auto ib = static_cast<std::uint32_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f + 0.5f);
    if (ia == 255)
      row[x] = 0xFF000000u | (ir << 16) | (ig << 8) | ib;
    else
      BlendPixel(row[x], ir, ig, ib, ia);
  }
}

void FillTriangle(SDL_Surface* target, const PixelRect& lim, const MeshVertex& v0,
                  const MeshVertex& v1, const MeshVertex& v2, const std::uint32_t* pixels, int tw,
                  int th) {
  TriangleSetup t;
  if (!SetUpTriangle(lim, v0, v1, v2, t)) return;
  for (int y = t.y0; y < t.y1; ++y) {
    float k[3];
    int xs = 0, xe = 0;
    if (!RowSpan(t, y, k, xs, xe)) continue;
    std::uint32_t* row = Row(target, y);
    if (t.flat)
      FillFlatSpan(t, k, row, xs, xe, pixels, tw, th);
    else
      FillShadedSpan(t, k, row, xs, xe, pixels, tw, th);
  }
}

}  // namespace

void FillTriangles(SDL_Surface* target, const PixelRect& clip, const MeshVertex* vertices,
                   const int* indices, int indexCount, const std::uint32_t* pixels, int width,
                   int height) {
  PixelRect lim = Limit(target, clip);
  if (lim.w <= 0 || lim.h <= 0) return;
  for (int i = 0; i + 2 < indexCount; i += 3)
    FillTriangle(target, lim, vertices[indices[i]], vertices[indices[i + 1]],
                 vertices[indices[i + 2]], pixels, width, height);
}

}  // namespace zv::software
