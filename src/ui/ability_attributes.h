#pragma once

#include <array>
#include <string>

#include "engine/math/color.h"

// The five attributes the game measures, in the order of the final report. A level's
// levelType is the index of its attribute; each attribute is the mean of three levels.
struct AbilityAttribute {
  // Language-table key of the attribute's name, and the stem of its report comments.
  const char* key;
  // Stem of its pictures: "art/select/<art>" and "art/screens/teach_<art>".
  const char* art;
  zv::Color color;
  // The levels whose percentiles make up the attribute, by levelName.
  std::array<const char*, 3> levelNames;

  std::string SelectIconPath() const { return std::string("art/select/") + art; }
  std::string TeachIconPath() const { return std::string("art/screens/teach_") + art; }
};

inline constexpr std::array<AbilityAttribute, 5> kAbilityAttributes{{
    {"感知", "perception", zv::Color::FromHex(0x3A86FF), {"色彩感知", "差异感知", "动态视力"}},
    {"智力", "intelligence", zv::Color::FromHex(0x7B4FD6), {"计算能力", "瞬间记忆", "空间思维"}},
    {"反应", "reaction", zv::Color::FromHex(0xE4572E), {"反应1", "反应2", "反应3"}},
    {"精准", "precision", zv::Color::FromHex(0x17A589), {"控制精准", "时间精准", "节奏精准"}},
    {"速度", "speed", zv::Color::FromHex(0xE08A00), {"点击速度", "滑动速度", "旋转速度"}},
}};

// The attribute of a levelType; a type outside 0 to 4 is logged and read as the first.
const AbilityAttribute& AbilityOf(int levelType);
