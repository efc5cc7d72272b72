#pragma once

#include <string_view>
#include <vector>

#include "platform/json/json_record.h"

// One difficulty step of Spot the difference.
struct FindDifferentConfig {
  // Cells carrying a marker, 1 to the cells of a panel.
  int pointCount = 3;
  // Puzzles played with this step before the next one is taken.
  int loopCount = 1;
};

ZV_JSON_RECORD(FindDifferentConfig, pointCount, loopCount)

// The level's authored tuning: its clock, the size of each panel's grid and the steps in
// order (the last one repeats).
struct FindDifferentTuning {
  float timeLimit = 60.0f;
  int lifeMax = 0;
  int columns = 5;
  int rows = 6;
  std::vector<FindDifferentConfig> configs;
};

ZV_JSON_RECORD(FindDifferentTuning, timeLimit, lifeMax, columns, rows, configs)

inline constexpr const char* kFindDifferentTuningPath = "levels/find_different.json";
inline constexpr int kFindDifferentMaxColumns = 6;
inline constexpr int kFindDifferentMaxRows = 8;

// Reads the tuning from its JSON text. Values the level cannot play with are logged and
// replaced: no clock gives the default one, the grid stays within what the board holds,
// no steps gives one default step and marker counts stay within 1 to the cells of a panel.
FindDifferentTuning ParseFindDifferentTuning(std::string_view text);
FindDifferentTuning LoadFindDifferentTuning();
