#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "platform/json/json_record.h"

// One difficulty step of Colour matrix, used for one solved grid.
struct ColorMatrixConfig {
  // The grid's side: the grid shows count x count tiles.
  int count = 2;
  // How far the odd tile's colour is off, in 1/256 of the full channel range.
  float colorDelta = 40.0f;
  // True: red, green and blue are all off; false: one channel drawn at random.
  bool changeAllChannel = true;
};

ZV_JSON_RECORD(ColorMatrixConfig, count, colorDelta, changeAllChannel)

// The level's authored tuning: its clock, the steps in order (the last one repeats) and the
// base colours a grid is drawn in, as "#RRGGBB".
struct ColorMatrixTuning {
  float timeLimit = 60.0f;
  int lifeMax = 0;
  std::vector<ColorMatrixConfig> config;
  std::vector<std::string> defoultColors;
};

ZV_JSON_RECORD(ColorMatrixTuning, timeLimit, lifeMax, config, defoultColors)

inline constexpr const char* kColorMatrixTuningPath = "levels/color_matrix.json";
// The largest grid side the board is built for.
inline constexpr int kColorMatrixMaxCount = 10;

// Reads the tuning from its JSON text. Values the level cannot play with are logged and
// replaced: no steps gives one default step, no clock gives the default one, grid
// sides stay within 2 to the largest board, colour gaps within one channel's range, colours that
// are not "#RRGGBB" are dropped and no colours at all give one default colour.
ColorMatrixTuning ParseColorMatrixTuning(std::string_view text);
ColorMatrixTuning LoadColorMatrixTuning();

// The base colours of the tuning (already repaired, so all of them parse).
std::vector<zv::Color> TuningColors(const ColorMatrixTuning& tuning);
