#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "platform/json/json_record.h"

// The level's authored tuning: its clock, the taps that burst a ball and the ball colours,
// as "#RRGGBB".
struct ClickSpeedTuning {
  float timeLimit = 10.0f;
  int lifeMax = 0;
  int clickCount = 5;
  std::vector<std::string> colors;
};

ZV_JSON_RECORD(ClickSpeedTuning, timeLimit, lifeMax, clickCount, colors)

inline constexpr const char* kClickSpeedTuningPath = "levels/click_speed.json";

// Reads the tuning from its JSON text. Values the level cannot play with are logged and
// replaced: no clock gives the default one, taps per ball stay within 1 to 100, colours
// that are not "#RRGGBB" are dropped and no colours at all give one default colour.
ClickSpeedTuning ParseClickSpeedTuning(std::string_view text);
ClickSpeedTuning LoadClickSpeedTuning();
// The ball colours of a repaired tuning.
std::vector<zv::Color> ClickSpeedColors(const ClickSpeedTuning& tuning);
