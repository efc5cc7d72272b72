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

void FillTriangle(SDL_Surface* target, const PixelRect& lim, const MeshVertex& v0, MeshVertex v1,
                  MeshVertex v2, const std::uint32_t* pixels, int tw, int th) {
  float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
  if (std::fabs(area) < 1e-6f) return;
  if (area < 0) {
    std::swap(v1, v2);
    area = -area;
  }
  const Edge e0 = MakeEdge(v1, v2), e1 = MakeEdge(v2, v0), e2 = MakeEdge(v0, v1);
  int x0 = std::max(lim.x, static_cast<int>(std::floor(std::min({v0.x, v1.x, v2.x}))));
  int x1 = std::min(lim.x + lim.w, static_cast<int>(std::ceil(std::max({v0.x, v1.x, v2.x}))));
  int y0 = std::max(lim.y, static_cast<int>(std::floor(std::min({v0.y, v1.y, v2.y}))));
  int y1 = std::min(lim.y + lim.h, static_cast<int>(std::ceil(std::max({v0.y, v1.y, v2.y}))));
  if (x0 >= x1 || y0 >= y1) return;
  const float inv = 1.0f / area;
  const bool flat = v0.r == v1.r && v0.r == v2.r && v0.g == v1.g && v0.g == v2.g && v0.b == v1.b &&
                    v0.b == v2.b && v0.a == v1.a && v0.a == v2.a;
  const Rgba8 flatColor{UnitByte(v0.r), UnitByte(v0.g), UnitByte(v0.b), UnitByte(v0.a)};
  const std::uint32_t flatTint =
      (std::uint32_t{flatColor.a} << 24) | (flatColor.r << 16) | (flatColor.g << 8) | flatColor.b;
  const float du = (e0.a * (v0.u - v2.u) + e1.a * (v1.u - v2.u)) * inv;
  const float dv = (e0.a * (v0.v - v2.v) + e1.a * (v1.v - v2.v)) * inv;
  const Edge* edges[3] = {&e0, &e1, &e2};
  const float inverseA[3] = {e0.a != 0 ? 1.0f / e0.a : 0.0f, e1.a != 0 ? 1.0f / e1.a : 0.0f,
                             e2.a != 0 ? 1.0f / e2.a : 0.0f};
  for (int y = y0; y < y1; ++y) {
    const float py = y + 0.5f;
    // Each edge is evaluated afresh at every pixel centre, so the two triangles sharing
    // an edge see exactly opposite values there. Along a row an edge's value only rises
    // or only falls, so the pixels inside form one span: its ends are found by stepping
    // from where the edge crosses the row, and every pixel between them is drawn.
    float k[3];
    int xs = x0, xe = x1;
    bool empty = false;
    for (int i = 0; i < 3 && !empty; ++i) {
      const Edge& e = *edges[i];
      const float ki = k[i] = e.b * py + e.c;
      auto inside = [&](int x) {
        float w = e.a * (x + 0.5f) + ki;
        return w > 0 || (w == 0 && e.inclusive);
      };
      if (e.a == 0) {
        empty = !inside(xs);
        continue;
      }
      float cross = -ki * inverseA[i] - 0.5f;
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
    if (empty || xs >= xe) continue;
    std::uint32_t* row = Row(target, y);
    if (flat) {
      // One colour over the triangle: texture coordinates step evenly along the row and
      // each pixel is a tinted sample (or the colour itself), as a blit would draw it.
      const float px0 = xs + 0.5f;
      const float b0s = (e0.a * px0 + k[0]) * inv, b1s = (e1.a * px0 + k[1]) * inv;
      float u = v0.u * b0s + v1.u * b1s + v2.u * (1.0f - b0s - b1s);
      float v = v0.v * b0s + v1.v * b1s + v2.v * (1.0f - b0s - b1s);
      thread_local std::vector<std::uint32_t> samples;
      samples.assign(static_cast<std::size_t>(xe - xs), 0xFFFFFFFFu);
      if (pixels)
        for (int x = xs; x < xe; ++x, u += du, v += dv) {
          int tx = std::clamp(static_cast<int>(u * tw), 0, tw - 1);
          int ty = std::clamp(static_cast<int>(v * th), 0, th - 1);
          samples[x - xs] = pixels[static_cast<std::size_t>(ty) * tw + tx];
        }
      BlendRow(row + xs, samples.data(), xe - xs, flatTint);
      continue;
    }
    for (int x = xs; x < xe; ++x) {
      const float px = x + 0.5f;
      const float w0 = e0.a * px + k[0], w1 = e1.a * px + k[1];
      float b0 = w0 * inv, b1 = w1 * inv, b2 = 1.0f - b0 - b1;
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
