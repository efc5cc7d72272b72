/*
 * Converts three-part versions between text and a single int, so that they can be compared as
 * numbers: "1.2.3" becomes 1000000 + 2000 + 3 = 1002003.
 */
#include "online/online_expand.h"

#include <array>
#include <charconv>

#include "engine/core/log.h"

namespace OnlineConfigMng {

std::string Expand::NumberToStringVersion(int version) {
  // % and / run from left to right: 1002003 % 1000000 is 2003, and 2003 / 1000 gives the minor
  // part 2.
  return std::to_string(version / 1000000) + "." + std::to_string(version % 1000000 / 1000) + "." +
         std::to_string(version % 1000);
}

int Expand::StringToNumberVersion(std::string_view version) {
  std::array<int, 3> parts{};
  std::string_view rest = version;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t dot = rest.find('.');
    const std::string_view piece = rest.substr(0, dot);
    const char* end = piece.data() + piece.size();
    auto [at, ec] = std::from_chars(piece.data(), end, parts[i]);
    // Below 1000, minor and patch cannot carry into the part above; a major below 2000 keeps the
    // largest result, 1999999999, within a 32-bit int.
    const bool whole = ec == std::errc() && at == end && !piece.empty() && parts[i] >= 0 &&
                       parts[i] < (i == 0 ? 2000 : 1000);
    if (!whole || (i < 2 && dot == std::string_view::npos)) {
      zv::Log::Errorf("版本号格式错误: {}", version);
      return 0;
    }
    rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  }
  return parts[0] * 1000000 + parts[1] * 1000 + parts[2];
}

}  // namespace OnlineConfigMng
