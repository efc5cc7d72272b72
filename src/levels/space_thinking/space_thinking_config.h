#pragma once

#include <string_view>
#include <vector>

#include "platform/json/json_record.h"
#include "services/vector3.h"

// One map of Spatial thinking; cells are (row, column), 1-based, row 1 at the top.
struct SpaceThinkingMapConfig {
  Vector2Int initialPlayerPos{4, 1};
  // Candidate cells for skeletons.
  std::vector<Vector2Int> skeletonPos;
  Vector2Int flagPos{1, 4};
};

// One difficulty step, chosen by the score.
struct SpaceThinkingLevelConfig {
  float showTime = 3.0f;
  int rotateCount = 1;
  int skeletonCount = 3;
};

// The level's authored tuning: clock, lives, the maps it draws from, the difficulty steps
// and the number of solved maps that completes the test.
struct SpaceThinkingTuning {
  float timeLimit = 0.0f;
  int lifeMax = 3;
  int mapNum = 0;
  std::vector<SpaceThinkingMapConfig> mapConfigs;
  std::vector<SpaceThinkingLevelConfig> levelConfigs;
  float showGridsTime = 2.0f;
  int maxMapCount = 12;
};

// Where the tuning is authored, in the content folder.
inline constexpr const char* kSpaceThinkingTuningPath = "levels/space_thinking.json";

// Reads the tuning from its JSON text. Values the level cannot play with are logged and
// replaced: fewer than two maps gives built-in ones, mapNum stays within 2 and the maps,
// positions within 1..4, no steps gives one default step.
SpaceThinkingTuning ParseSpaceThinkingTuning(std::string_view text);
// The tuning from the content folder.
SpaceThinkingTuning LoadSpaceThinkingTuning();
