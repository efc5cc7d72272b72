#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/sprite.h"

namespace OnlineConfigMng {

// The module's own small helpers, so that it needs nothing from the game.
class Expand {
 public:
  // major.minor.patch <-> major * 1000000 + minor * 1000 + patch.
  static std::string NumberToStringVersion(int version);
  // 0 (logged) for a text without three dot-separated decimal parts.
  static int StringToNumberVersion(std::string_view version);
  // A sprite over the whole picture (PNG or JPEG); nullptr (logged) when it does not decode.
  static zv::SpritePtr GetSpriteFromBytes(std::span<const std::uint8_t> bytes);
};

}  // namespace OnlineConfigMng
