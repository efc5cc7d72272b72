#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "platform/json/json_record.h"

// One difficulty step of Number memory.
struct MemoryNumberConfig {
  // Tiles numbered per trial: at most the tiles of the board and the colours.
  int numberCount = 3;
  // Seconds the numbers stay visible.
  float showTime = 1.5f;
  // Trials played with this step (won or lost) before the next one is taken.
  int loopCount = 1;
};

ZV_JSON_RECORD(MemoryNumberConfig, numberCount, showTime, loopCount)

// The level's authored tuning: its clock (0: untimed) and lives, the board's tile grid,
// the tile colours as "#RRGGBB" (entry b colours the tile numbered b + 1) and the steps
// in order (the last one repeats).
struct MemoryTuning {
  float timeLimit = 0.0f;
  int lifeMax = 3;
  int columns = 4;
  int rows = 4;
  std::vector<std::string> colors;
  std::vector<MemoryNumberConfig> configs;
};

ZV_JSON_RECORD(MemoryTuning, timeLimit, lifeMax, columns, rows, colors, configs)

inline constexpr const char* kMemoryTuningPath = "levels/memory.json";
inline constexpr int kMemoryMaxColumns = 5;
inline constexpr int kMemoryMaxRows = 5;

// Reads the tuning from its JSON text. Values the level cannot play with are logged and
// replaced: neither clock nor lives gives three lives, the grid stays within what the
// board holds, colours that are not "#RRGGBB" are dropped (no colours at all give a
// default set), no steps gives one default step, numbered tiles stay within 1 to the
// tiles and the colours, and show times within 0.2 to 30 s.
MemoryTuning ParseMemoryTuning(std::string_view text);
MemoryTuning LoadMemoryTuning();
// The tile colours of a repaired tuning.
std::vector<zv::Color> MemoryColors(const MemoryTuning& tuning);
