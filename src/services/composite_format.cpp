/*
 * Expands numbered placeholders in one pass over the format. CompositeFormat copies plain text,
 * hands the text between braces to ParsePlaceholder, and pads the chosen argument by its
 * CodePoints count. Errors do not stop the pass, and just the first problem of a call is logged.
 */
#include "services/composite_format.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"

namespace {

// Wider padding than any line of text needs; a width read from a table is held to it.
constexpr long long kMaxWidth = 1000;

struct Placeholder {
  std::size_t index = 0;
  long long width = 0;
  bool widthCapped = false;
};

// Reads "n[,w][:fmt]" (the text between the braces).
bool ParsePlaceholder(std::string_view body, Placeholder& out) {
  // The format part is cut off first, so a comma inside it is not taken for a width: "0:#,##0"
  // gives index 0 and no width.
  std::size_t colon = body.find(':');
  std::string_view head = body.substr(0, colon);
  std::size_t comma = head.find(',');
  std::string_view indexText = head.substr(0, comma);
  while (!indexText.empty() && indexText.back() == ' ') indexText.remove_suffix(1);
  if (indexText.empty()) return false;
  auto [p, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), out.index);
  if (ec != std::errc() || p != indexText.data() + indexText.size()) return false;
  out.width = 0;
  if (comma != std::string_view::npos) {
    std::string_view w = head.substr(comma + 1);
    while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
    while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
    auto [q, ec2] = std::from_chars(w.data(), w.data() + w.size(), out.width);
    // from_chars leaves the value untouched on overflow, so it is set just past the limit for the
    // clamp below to catch.
    if (ec2 == std::errc::result_out_of_range && q == w.data() + w.size()) {
      out.width = w.front() == '-' ? -kMaxWidth - 1 : kMaxWidth + 1;
    } else if (ec2 != std::errc() || q != w.data() + w.size()) {
      return false;
    }
    if (out.width > kMaxWidth || out.width < -kMaxWidth) {
      out.width = std::clamp(out.width, -kMaxWidth, kMaxWidth);
      out.widthCapped = true;
    }
  }
  return true;
}

// Display width in characters (code points), for padding.
std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "中文", 6 bytes long,
  // counts as 2.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string CompositeFormat(std::string_view format, std::span<const std::string> args) {
  std::string out;
  out.reserve(format.size() + 16);
  bool reported = false;
  auto report = [&](std::string_view what) {
    if (reported) return;
    reported = true;
    zv::Log::Errorf("格式化文本出错({}): {}", what, format);
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{') {
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      std::size_t close = format.find('}', i + 1);
      Placeholder ph;
      if (close == std::string_view::npos ||
          !ParsePlaceholder(format.substr(i + 1, close - i - 1), ph)) {
        report("无效的占位符");
        // Just the brace is copied; scanning goes on right behind it, so what follows is read as
        // ordinary text.
        out += c;
        continue;
      }
      if (ph.index >= args.size()) {
        report("参数不足");
        out.append(format.substr(i, close - i + 1));
        i = close;
        continue;
      }
      if (ph.widthCapped) report("宽度过大");
      const std::string& arg = args[ph.index];
      std::size_t width = static_cast<std::size_t>(ph.width < 0 ? -ph.width : ph.width);
      std::size_t len = CodePoints(arg);
      // The argument "ab" gets 3 spaces, in front for width 5 and behind for width -5. One longer
      // than the width is not cut.
      std::size_t pad = width > len ? width - len : 0;
      if (ph.width > 0) out.append(pad, ' ');
      out += arg;
      if (ph.width < 0) out.append(pad, ' ');
      i = close;
    } else if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}')
        ++i;
      else
        report("多余的右括号");
      out += '}';
    } else {
      out += c;
    }
  }
  return out;
}
