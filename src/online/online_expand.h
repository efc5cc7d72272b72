#pragma once

#include <string>
#include <string_view>

namespace OnlineConfigMng {

// The module's own small helpers, so that it needs nothing from the game.
class Expand {
 public:
  // major.minor.patch <-> major * 1000000 + minor * 1000 + patch.
  static std::string NumberToStringVersion(int version);
  // 0 (logged) for a text without three dot-separated decimal parts.
  static int StringToNumberVersion(std::string_view version);
};

}  // namespace OnlineConfigMng
