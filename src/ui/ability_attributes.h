#pragma once

#include <array>
#include <string>

#include "engine/math/color.h"

// The five attributes the game measures, in the order of the final report. A level's
// levelType in the catalogue is the index of its attribute; each attribute is the mean of
// its levels' percentiles (LevelSystem::GroupByType).
struct AbilityAttribute {
  // Language-table key of the attribute's name, and the stem of its report comments.
  const char* key;
  // Stem of its pictures: "art/select/<art>" and "art/screens/teach_<art>".
  const char* art;
  zv::Color color;

  std::string SelectIconPath() const { return std::string("art/select/") + art; }
  std::string TeachIconPath() const { return std::string("art/screens/teach_") + art; }
};

inline constexpr std::array<AbilityAttribute, 5> kAbilityAttributes{{
    {"感知", "perception", zv::Color::FromHex(0x3A86FF)},
    {"智力", "intelligence", zv::Color::FromHex(0x7B4FD6)},
    {"反应", "reaction", zv::Color::FromHex(0xE4572E)},
    {"精准", "precision", zv::Color::FromHex(0x17A589)},
    {"速度", "speed", zv::Color::FromHex(0xE08A00)},
}};

// The attribute of a levelType; a type outside 0 to 4 is logged and read as the first.
const AbilityAttribute& AbilityOf(int levelType);
