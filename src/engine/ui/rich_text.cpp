/*
 * Turns marked-up text into styled spans, or into plain text, with one scanner serving both. Scan
 * keeps a stack of open styles and reports content characters and style changes through two
 * callbacks. ParseRichText uses them to cut spans, while StripRichText keeps just the characters.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <optional>

#include "engine/ui/utf8.h"

namespace zv {

namespace {

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

std::optional<Color> ParseColor(std::u32string_view v) {
  // The value may be wrapped in a matching pair of quotes; the length test keeps a lone quote from
  // counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    // Alpha starts opaque and is overwritten only by the eight-digit form: #FF8000 gives 255, 128,
    // 0, 255.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < v.size(); i += 2) {
      int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color::FromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  static const std::pair<std::u32string_view, std::uint32_t> kNames[] = {
      {U"red", 0xFF0000},   {U"green", 0x008000},  {U"blue", 0x0000FF},   {U"white", 0xFFFFFF},
      {U"black", 0x000000}, {U"yellow", 0xFFFF00}, {U"orange", 0xFFA500}, {U"grey", 0x808080},
      {U"gray", 0x808080},  {U"cyan", 0x00FFFF},   {U"magenta", 0xFF00FF}};
  for (auto& [name, rgb] : kNames)
    if (v == name) return Color::FromHex(rgb);
  return std::nullopt;
}

std::optional<int> ParseSize(std::u32string_view v) {
  // Four digits at most, so the result can't exceed 9999 and the sum below can't overflow.
  if (v.empty() || v.size() > 4) return std::nullopt;
  int n = 0;
  for (char32_t c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<int>(c - '0');
  }
  if (n <= 0) return std::nullopt;
  return n;
}

struct Style {
  bool isColor;
  Color color;
  int size;
};

// Walks the tags; calls text(c) for every character that is content.
template <typename OnChar, typename OnStyle>
void Scan(const std::u32string& s, OnChar text, OnStyle styleChanged) {
  std::vector<Style> stack;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      std::size_t close = s.find('>', i + 1);
      if (close != std::u32string::npos) {
        std::u32string_view tag(s.data() + i + 1, close - i - 1);
        bool handled = false;
        if (tag == U"/color" || tag == U"/size") {
          bool wantColor = tag == U"/color";
          // Searches from the innermost style for one of the same kind, so crossed tags work: in
          // <color=red><size=20></color> the colour ends and the size stays open.
          auto it = std::find_if(stack.rbegin(), stack.rend(),
                                 [&](const Style& st) { return st.isColor == wantColor; });
          if (it != stack.rend()) {
            // A reverse iterator's base lies one element after the one it refers to, so next is
            // needed to erase the match itself.
            stack.erase(std::next(it).base());
            handled = true;
          }
        } else if (tag.starts_with(U"color=")) {
          if (auto c = ParseColor(tag.substr(6))) {
            stack.push_back({true, *c, 0});
            handled = true;
          }
        } else if (tag.starts_with(U"size=")) {
          if (auto n = ParseSize(tag.substr(5))) {
            stack.push_back({false, {}, *n});
            handled = true;
          }
        }
        if (handled) {
          styleChanged(stack);
          i = close + 1;
          continue;
        }
      }
    }
    // Only the single character is emitted for an unrecognised tag, and scanning resumes right
    // after it. In <<size=20> the first < is text and the tag behind it still takes effect.
    text(s[i]);
    ++i;
  }
}

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, bool rich, int baseSize) {
  std::u32string s = utf8::Decode(text);
  std::vector<TextSpan> spans;
  if (!rich) {
    spans.push_back({std::move(s), baseSize, false, {}});
    return spans;
  }
  TextSpan current{{}, baseSize, false, {}};
  Scan(
      s, [&](char32_t c) { current.text.push_back(c); },
      [&](const std::vector<Style>& stack) {
        TextSpan next{{}, baseSize, false, {}};
        // Runs from outermost to innermost, so the last colour and the last size win.
        for (const Style& st : stack) {
          if (st.isColor) {
            next.hasColor = true;
            next.color = st.color;
          } else {
            next.size = st.size;
          }
        }
        // A tag that leaves the effective style unchanged doesn't split the span.
        if (next.size == current.size && next.hasColor == current.hasColor &&
            (!next.hasColor || next.color == current.color))
          return;
        if (!current.text.empty()) spans.push_back(std::move(current));
        current = std::move(next);
      });
  // There is always at least one span, even for empty text or text made only of tags.
  if (!current.text.empty() || spans.empty()) spans.push_back(std::move(current));
  return spans;
}

std::string StripRichText(std::string_view text) {
  std::u32string out;
  Scan(
      utf8::Decode(text), [&](char32_t c) { out.push_back(c); }, [](const std::vector<Style>&) {});
  return utf8::Encode(out);
}

}  // namespace zv
