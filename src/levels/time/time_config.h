#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/json/json_record.h"

// The level's authored tuning: its clock and lives, the moment to stop at, the wait
// before the result, and the score curve of the absolute error.
struct TimeConfig {
  float timeLimit = 0.0f;
  int lifeMax = 0;
  // Seconds the player aims to stop the stopwatch at.
  float targetTime = 10.0f;
  // Seconds of game time from the stop to the result.
  float doneDelay = 2.0f;
  // Keys of the score curve: [absolute error in seconds, points], errors rising; joined
  // by straight lines and flat beyond both ends.
  std::vector<std::array<float, 2>> scoreCurve{{0.0f, 100.0f}, {1.0f, 0.0f}};
};

ZV_JSON_RECORD(TimeConfig, timeLimit, lifeMax, targetTime, doneDelay, scoreCurve)

inline constexpr const char* kTimeConfigPath = "levels/time.json";

// The curve's value at an absolute error (0 for an empty curve).
float EvaluateScoreCurve(const std::vector<std::array<float, 2>>& curve, float error);

// Reads the tuning from its JSON text; an empty curve or errors out of order are logged
// and replaced by the default curve, times are kept within playable ranges.
TimeConfig ParseTimeConfig(std::string_view text);
TimeConfig LoadTimeConfig();
