#pragma once

#include <string_view>
#include <vector>

#include "platform/json/json_record.h"

// One difficulty step of Find the diamond.
struct FindDiamondConfig {
  // Trials played with this step before the next one is taken.
  int loopCount = 1;
  // Diamonds hidden per trial, 0 to 16.
  int diamondCount = 3;
  // Seconds the open board is shown.
  float showTime = 2.0f;
  // Minimum number of slide steps per trial.
  int moveNumber = 1;
  // Percent chance that a slide step moves two lines (or one line two places).
  int pribilityTwoMove = 0;
};

ZV_JSON_RECORD(FindDiamondConfig, loopCount, diamondCount, showTime, moveNumber, pribilityTwoMove)

// The level's authored tuning: its clock, lives, slide speed and difficulty steps.
struct FindDiamondTuning {
  float timeLimit = 90.0f;
  int lifeMax = 3;
  float moveTime = 0.6f;
  std::vector<FindDiamondConfig> configs;
};

ZV_JSON_RECORD(FindDiamondTuning, timeLimit, lifeMax, moveTime, configs)

// Where the tuning is authored, in the content folder.
inline constexpr const char* kFindDiamondTuningPath = "levels/find_diamond.json";

// Reads the tuning from its JSON text. Values the level cannot play with are logged and
// replaced: no steps gives one default step, counts and times are kept within ranges that
// always reach the picking phase.
FindDiamondTuning ParseFindDiamondTuning(std::string_view text);
// The tuning from the content folder.
FindDiamondTuning LoadFindDiamondTuning();
