#pragma once

#include <string_view>

#include "platform/json/json_record.h"

// The level's authored tuning: the clock (the test is timed) and no lives.
struct RotateSpeedTuning {
  float timeLimit = 10.0f;
  int lifeMax = 0;
};

ZV_JSON_RECORD(RotateSpeedTuning, timeLimit, lifeMax)

// Where the tuning is authored, in the content folder.
inline constexpr const char* kRotateSpeedTuningPath = "levels/rotate_speed.json";

// Reads the tuning from its JSON text; an untimed clock is logged and replaced, since the
// test would never end.
RotateSpeedTuning ParseRotateSpeedTuning(std::string_view text);
// The tuning from the content folder.
RotateSpeedTuning LoadRotateSpeedTuning();
