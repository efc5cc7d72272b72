#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace zv {

// A stretch of text in one style. Spans without their own colour take the text's colour.
struct TextSpan {
  std::u32string text;
  int size = 0;
  bool hasColor = false;
  Color color;
};

// Splits text on <color=#RRGGBB>, <color=#RRGGBBAA> (or a colour name) and <size=N> tags,
// which may nest and are closed by </color> and </size>. A tag that is malformed or closes
// nothing stays in the text as written. With rich off the whole text is one span.
std::vector<TextSpan> ParseRichText(std::string_view text, bool rich, int baseSize);

// The text with every recognised tag removed.
std::string StripRichText(std::string_view text);

}  // namespace zv
