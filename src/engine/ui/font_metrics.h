#pragma once

#include "engine/ui/text_layout.h"

namespace zv {

// Glyph measures of the game's font, in pixels of the size asked for (so in design units
// when the size is given in design units).
class FontMetrics : public GlyphMetrics {
 public:
  float Advance(char32_t c, int size) const override;
  float Ascent(int size) const override;
  float LineHeight(int size) const override;
};

}  // namespace zv
