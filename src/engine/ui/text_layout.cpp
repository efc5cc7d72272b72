#include "engine/ui/text_layout.h"

#include <algorithm>
#include <string_view>

namespace zv {

namespace {

struct Item {
  char32_t c;
  std::size_t span;
  float advance;
};

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool NoLineStart(char32_t c) {
  // The dash too: "——" is one mark, neither split nor carried to the start of a line.
  static constexpr std::u32string_view kClosing =
      U"，。、；：？！）」』】》〉〕｝］．…‥～ー・々ゝゞ,.;:!?)]}%”’—";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool NoLineEnd(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【《〈〔｛［“‘([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

// A character that stands for itself on a line (not punctuation, not space).
bool IsLetter(char32_t c) {
  return !IsSpace(c) && !NoLineStart(c) && !NoLineEnd(c) && c != '\n';
}

// Needs i of at least 1. A space is never moved to a new line, but the character after it may be,
// even a closing mark. Without a space, one neighbour must be wide, so Latin words stay whole.
bool CanBreakBefore(const std::vector<Item>& items, std::size_t i) {
  char32_t prev = items[i - 1].c, cur = items[i].c;
  if (IsSpace(cur) || prev == '\n') return false;
  if (IsSpace(prev)) return true;
  if (NoLineStart(cur) || NoLineEnd(prev)) return false;
  return IsWide(prev) || IsWide(cur);
}

}  // namespace

std::u32string TextLayout::LineText(std::size_t line) const {
  std::u32string out;
  if (line >= lines.size()) return out;
  for (const TextRun& r : lines[line].runs) out += r.text;
  return out;
}

TextLayout LayoutText(std::vector<TextSpan> spans, float maxWidth, float lineSpacing, int baseSize,
                      const GlyphMetrics& metrics) {
  TextLayout layout;
  std::vector<Item> items;
  for (std::size_t s = 0; s < spans.size(); ++s)
    for (char32_t c : spans[s].text)
      items.push_back({c, s, c == '\n' ? 0.0f : metrics.Advance(c, spans[s].size)});
  layout.spans = std::move(spans);
  const auto& sp = layout.spans;

  auto finishLine = [&](std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(items[end - 1].c)) --end;
    TextLine line;
    float x = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
      const Item& it = items[i];
      if (line.runs.empty() || line.runs.back().span != it.span)
        line.runs.push_back({{}, it.span, x, 0.0f});
      line.runs.back().text.push_back(it.c);
      line.runs.back().width += it.advance;
      x += it.advance;
      int size = sp[it.span].size;
      line.ascent = std::max(line.ascent, metrics.Ascent(size));
      line.height = std::max(line.height, metrics.LineHeight(size));
    }
    if (line.runs.empty()) {
      // An empty line keeps the height of the size it sits in.
      int size = begin < items.size() ? sp[items[begin].span].size
                 : items.empty()      ? baseSize
                                      : sp[items.back().span].size;
      line.ascent = metrics.Ascent(size);
      line.height = metrics.LineHeight(size);
    }
    line.width = x;
    layout.lines.push_back(std::move(line));
  };

  // The lines as [begin, end) ranges of items; a paragraph ends at a newline.
  struct Range {
    std::size_t begin, end;
    bool wrapped;  // ended by wrapping, not by a newline or the end of the text
  };
  std::vector<Range> ranges;
  auto widthOf = [&](std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(items[end - 1].c)) --end;
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i) w += items[i].advance;
    return w;
  };
  auto skipSpaces = [&](std::size_t i) {
    while (i < items.size() && IsSpace(items[i].c)) ++i;
    return i;
  };
  // A paragraph's last line of wide text that holds one character (and its closing
  // marks) or only marks takes a character more from the line above, where it fits.
  auto mendLastLine = [&]() {
    if (ranges.size() < 2 || !ranges[ranges.size() - 2].wrapped) return;
    Range& above = ranges[ranges.size() - 2];
    Range& last = ranges.back();
    auto letters = [&](std::size_t begin, std::size_t end) {
      int n = 0;
      bool wide = false;
      for (std::size_t i = begin; i < end; ++i) {
        n += IsLetter(items[i].c) ? 1 : 0;
        wide = wide || IsWide(items[i].c);
      }
      return std::pair{n, wide};
    };
    const auto [n, wide] = letters(last.begin, last.end);
    if (n > 1 || (n == 1 && !wide)) return;
    for (std::size_t b = last.begin - 1; b > above.begin; --b) {
      if (!CanBreakBefore(items, b)) continue;
      if (widthOf(b, last.end) > maxWidth + 1e-3f) return;
      if (letters(b, last.end).first < 2) continue;
      if (letters(above.begin, b).first < 2) return;
      above.end = b;
      last.begin = b;
      return;
    }
  };

  const bool wrap = maxWidth > 0.0f;
  std::size_t start = 0;
  float width = 0.0f;
  std::size_t lastBreak = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.c == '\n') {
      ranges.push_back({start, i, false});
      if (wrap) mendLastLine();
      start = i + 1;
      width = 0.0f;
      lastBreak = 0;
      continue;
    }
    if (i > start && CanBreakBefore(items, i)) lastBreak = i;
    if (wrap && i > start && !IsSpace(it.c) && width + it.advance > maxWidth + 1e-3f) {
      std::size_t end = lastBreak > start ? lastBreak : i;
      ranges.push_back({start, end, true});
      start = skipSpaces(end);
      width = 0.0f;
      lastBreak = 0;
      i = start - 1;  // measure the carried-over characters again on the new line
      continue;
    }
    width += it.advance;
  }
  ranges.push_back({start, items.size(), false});
  if (wrap) mendLastLine();
  for (const Range& r : ranges) finishLine(r.begin, r.end);

  float top = 0.0f;
  for (std::size_t l = 0; l < layout.lines.size(); ++l) {
    TextLine& line = layout.lines[l];
    line.top = top;
    top += line.height * lineSpacing;
    layout.width = std::max(layout.width, line.width);
    layout.height = line.top + line.height;
  }
  return layout;
}

}  // namespace zv
