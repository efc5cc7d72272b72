#include "engine/render/glyph_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/font.h"

namespace zv {

namespace {

constexpr int kMaxPixelSize = 512;

// Draws one glyph the way SDL_ttf draws a string of it: a box as tall as the face, the pen
// starting where the glyph's left overhang, if any, fits in.
GlyphBitmap Rasterize(TTF_Font* font, char32_t c) {
  GlyphBitmap g;
  g.height = TTF_FontHeight(font);
  g.ascent = TTF_FontAscent(font);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
    return g;
  g.originX = std::max(0, -minx);
  g.advance = advance;
  // Blank glyphs (spaces) have nothing to draw; SDL_ttf refuses some of them anyway.
  if (maxx <= minx || maxy <= miny) return g;
  SDL_Surface* drawn =
      TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), {255, 255, 255, 255});
  if (!drawn) return g;
  // SDL_ttf draws blended glyphs in ARGB8888 already; converting would only copy them.
  SDL_Surface* argb = drawn;
  if (drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!argb) return g;
  }
  g.width = argb->w;
  g.height = argb->h;
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      g.coverage[static_cast<std::size_t>(y) * g.width + x] =
          static_cast<std::uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  // Only the rows with ink are kept: the face's box is mostly empty above and below a glyph.
  std::size_t top = 0, bottom = static_cast<std::size_t>(g.height);
  const std::size_t w = static_cast<std::size_t>(g.width);
  auto blank = [&](std::size_t row) {
    return std::all_of(g.coverage.begin() + static_cast<std::ptrdiff_t>(row * w),
                       g.coverage.begin() + static_cast<std::ptrdiff_t>((row + 1) * w),
                       [](std::uint8_t v) { return v == 0; });
  };
  while (top < bottom && blank(top)) ++top;
  while (bottom > top && blank(bottom - 1)) --bottom;
  g.coverage.erase(g.coverage.begin() + static_cast<std::ptrdiff_t>(bottom * w), g.coverage.end());
  g.coverage.erase(g.coverage.begin(), g.coverage.begin() + static_cast<std::ptrdiff_t>(top * w));
  g.coverage.shrink_to_fit();
  g.height = static_cast<int>(bottom - top);
  g.ascent -= static_cast<int>(top);
  return g;
}

}  // namespace

GlyphCache& GlyphCache::Instance() {
  static GlyphCache cache;
  return cache;
}

const GlyphBitmap* GlyphCache::Get(char32_t c, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (fontGeneration_ != Fonts::generation()) {
    Clear();
    fontGeneration_ = Fonts::generation();
  }
  auto it = sizes_.find(pixelSize);
  if (it == sizes_.end()) {
    it = sizes_.emplace(pixelSize, Size{}).first;
    recent_.push_front(pixelSize);
    it->second.recent = recent_.begin();
  } else if (it->second.recent != recent_.begin()) {
    recent_.splice(recent_.begin(), recent_, it->second.recent);
  }
  Size& size = it->second;
  if (auto g = size.glyphs.find(c); g != size.glyphs.end()) return &g->second;
  TTF_Font* font = Fonts::Get(pixelSize);
  if (!font) return nullptr;
  ++rasterized_;
  GlyphBitmap bitmap = Rasterize(font, c);
  std::size_t cost = bitmap.coverage.size() + sizeof(GlyphBitmap);
  size.bytes += cost;
  bytes_ += cost;
  const GlyphBitmap* out = &size.glyphs.emplace(c, std::move(bitmap)).first->second;
  Evict(pixelSize);
  return out;
}

void GlyphCache::Evict(int keep) {
  while ((bytes_ > kByteBudget || sizes_.size() > kMaxSizes) && recent_.size() > 1 &&
         recent_.back() != keep) {
    auto it = sizes_.find(recent_.back());
    bytes_ -= it->second.bytes;
    sizes_.erase(it);
    recent_.pop_back();
  }
}

void GlyphCache::Clear() {
  sizes_.clear();
  recent_.clear();
  bytes_ = 0;
}

}  // namespace zv
