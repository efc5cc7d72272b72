#pragma once

#include <string_view>
#include <vector>

#include "platform/json/json_record.h"

// One difficulty step of Mental arithmetic.
struct MathConfig {
  // Percent: when both groups could move, both do with chance (this + 1) / 100.
  int bothAddAndSubProbi = 30;
  // Pause after each event, seconds.
  float waitTime = 0.5f;
  // Walking time of a group, seconds.
  float moveTime = 0.8f;
  // Events per trial (0: the pad is shown at once).
  int count = 3;
  // Trials played with this step before the next one is taken.
  int loopCount = 1;
};

ZV_JSON_RECORD(MathConfig, bothAddAndSubProbi, waitTime, moveTime, count, loopCount)

// The level's authored tuning: clock, lives, the figures of each walking group and the
// difficulty steps.
struct MathTuning {
  float timeLimit = 90.0f;
  int lifeMax = 3;
  // Figures under the arriving and the leaving group: the largest group of each.
  int addFigures = 9;
  int subFigures = 9;
  std::vector<MathConfig> configs;
};

ZV_JSON_RECORD(MathTuning, timeLimit, lifeMax, addFigures, subFigures, configs)

inline constexpr int kMathMaxFigures = 12;

// Where the tuning is authored, in the content folder.
inline constexpr const char* kMathTuningPath = "levels/math.json";

// Reads the tuning from its JSON text. Values the level cannot play with are logged and
// replaced: no steps gives one default step, the leaving group has at least as many
// figures as the arriving one, counts and times stay within playable ranges.
MathTuning ParseMathTuning(std::string_view text);
// The tuning from the content folder.
MathTuning LoadMathTuning();
