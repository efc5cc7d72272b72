#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "levels/kit/level_tuning.h"

// Colours in tuning files are written "#RRGGBB".

// The opaque colour of "#RRGGBB"; nothing for any other text.
std::optional<zv::Color> ParseHexColor(std::string_view text);

// Drops (and logs, as field[i]) every entry that is not "#RRGGBB"; when none is left, logs
// the field and uses the fallback colours.
void RepairColors(TuningRepair& repair, std::string_view field, std::vector<std::string>& colors,
                  std::span<const char* const> fallback);

// The colours of the entries that parse, in order.
std::vector<zv::Color> ParseColors(const std::vector<std::string>& colors);
