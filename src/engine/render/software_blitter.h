#pragma once

#include <cstdint>

#include "engine/render/renderer.h"

struct SDL_Surface;

namespace zv::software {

// Straight-alpha drawing into an ARGB8888 surface for the offscreen target. SDL's software
// renderer spends several nanoseconds a pixel on blended fills and copies; these loops do
// the common axis-aligned cases in a fraction of that, and SDL keeps everything else.

struct Rgba8 {
  std::uint8_t r, g, b, a;
};

// Fills the whole surface, opaque.
void Clear(SDL_Surface* target, Rgba8 c);

// Blends a colour over the pixels whose centres lie in [x0, x1) × [y0, y1), within clip
// (which need not lie inside the surface).
void FillRect(SDL_Surface* target, const PixelRect& clip, float x0, float y0, float x1, float y1,
              Rgba8 c);

// Draws src (a rectangle of texture pixels) of an ARGB8888 image over the destination box,
// mirrored as asked, tinted (each channel multiplied) and blended, nearest sample per pixel.
void Blit(SDL_Surface* target, const PixelRect& clip, const std::uint32_t* pixels, int width,
          int height, float sx, float sy, float sw, float sh, float x0, float y0, float x1,
          float y1, bool flipX, bool flipY, Rgba8 tint);

// A mesh vertex in output pixels with its colour (0..1, straight alpha) and texture
// coordinate (0..1 from the top-left).
struct MeshVertex {
  float x, y;
  float r, g, b, a;
  float u, v;
};

// Fills triangles (index triples into vertices) within clip, colours interpolated across
// each one and multiplied by the nearest texture sample when pixels is given. Pixels on an
// edge two triangles share are drawn once.
void FillTriangles(SDL_Surface* target, const PixelRect& clip, const MeshVertex* vertices,
                   const int* indices, int indexCount, const std::uint32_t* pixels, int width,
                   int height);

}  // namespace zv::software
