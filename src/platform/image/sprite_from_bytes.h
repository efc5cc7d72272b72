#pragma once

#include <cstdint>
#include <span>

#include "engine/render/sprite.h"

namespace zv::platform {

// A sprite over the whole decoded image (PNG or JPEG bytes, as ImageDecoder takes them);
// nullptr, logged, when the bytes do not decode.
SpritePtr SpriteFromBytes(std::span<const std::uint8_t> bytes);

}  // namespace zv::platform
