#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/rich_text.h"

namespace zv {

// Glyph measures at a font size, in the units the layout is made in.
class GlyphMetrics {
 public:
  virtual ~GlyphMetrics() = default;
  virtual float Advance(char32_t c, int size) const = 0;
  virtual float Ascent(int size) const = 0;
  virtual float LineHeight(int size) const = 0;
};

// Glyphs of one span on one line; x from the line's left edge.
struct TextRun {
  std::u32string text;
  std::size_t span = 0;
  float x = 0.0f;
  float width = 0.0f;
};

struct TextLine {
  std::vector<TextRun> runs;
  float width = 0.0f;
  float top = 0.0f;  // distance from the top of the block
  float height = 0.0f;
  float ascent = 0.0f;
};

struct TextLayout {
  std::vector<TextSpan> spans;
  std::vector<TextLine> lines;
  float width = 0.0f;
  float height = 0.0f;

  // A line's characters, for inspection.
  std::u32string LineText(std::size_t line) const;
};

// Lays spans out in lines no wider than maxWidth (0: only explicit newlines break).
// Chinese, Japanese and Korean text may break between any two characters (though not
// before closing punctuation or a dash, nor after opening punctuation), and a paragraph's
// last line never holds a single character or only punctuation when a character more
// from the line above fits; other text breaks at spaces, and a word longer than a line is
// broken where it must. lineSpacing scales the distance
// between lines.
TextLayout LayoutText(std::vector<TextSpan> spans, float maxWidth, float lineSpacing, int baseSize,
                      const GlyphMetrics& metrics);

}  // namespace zv
