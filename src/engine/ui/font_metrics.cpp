/*
 * Each measure looks up the font for the asked size and reads it from SDL_ttf; with no font, or a
 * glyph SDL_ttf cannot measure, the result is 0 instead of an error.
 */
#include "engine/ui/font_metrics.h"

#include <SDL_ttf.h>

#include "engine/render/font.h"

namespace zv {

float FontMetrics::Advance(char32_t c, int size) const {
  TTF_Font* f = Fonts::Get(size);
  if (!f) return 0.0f;
  int minx, maxx, miny, maxy, advance = 0;
  if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
    return 0.0f;
  return static_cast<float>(advance);
}

float FontMetrics::Ascent(int size) const {
  TTF_Font* f = Fonts::Get(size);
  return f ? static_cast<float>(TTF_FontAscent(f)) : 0.0f;
}

float FontMetrics::LineHeight(int size) const {
  TTF_Font* f = Fonts::Get(size);
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : 0.0f;
}

}  // namespace zv
