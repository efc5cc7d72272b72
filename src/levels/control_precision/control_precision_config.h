#pragma once

#include <string_view>

#include "platform/json/json_record.h"

// The level's authored tuning: its clock and lives (one: the controller has no way back
// into play after a failure), and the speeds and difficulty step of the bridge.
struct ControlPrecisionConfig {
  float timeLimit = 0.0f;
  int lifeMax = 1;
  // World units per second the board grows, degrees per second it tips over.
  float woodExtendSpeed = 6.0f;
  float woodRotateSpeed = 90.0f;
  // Points per difficulty step.
  int addDifficultRange = 4;
};

ZV_JSON_RECORD(ControlPrecisionConfig, timeLimit, lifeMax, woodExtendSpeed, woodRotateSpeed,
               addDifficultRange)

inline constexpr const char* kControlPrecisionConfigPath = "levels/control_precision.json";

// Reads the tuning from its JSON text. Lives other than one are logged and set to one;
// speeds and the step are kept within playable ranges.
ControlPrecisionConfig ParseControlPrecisionConfig(std::string_view text);
ControlPrecisionConfig LoadControlPrecisionConfig();
