#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"

namespace zv {
class Image;
}

namespace find_diamond_art {

inline constexpr zv::Color kBoardBack = zv::Color::FromHex(0xECEBFA);
inline constexpr zv::Color kCoverColor = zv::Color::FromHex(0x4A47B8);
inline constexpr zv::Color kFaceColor = zv::Color::FromHex(0xFFFDF7);
inline constexpr zv::Color kDiamondColor = zv::Color::FromHex(0x33B6E8);
inline constexpr zv::Color kBombColor = zv::Color::FromHex(0x34313F);

// An image child showing the sprite art/find_diamond/<sprite>; without the file it is
// logged and drawn as a rounded shape in the fallback colour, so the level stays playable.
zv::Image* Picture(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
                   zv::Vec2 size, zv::Color fallback);

}  // namespace find_diamond_art
