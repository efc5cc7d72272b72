#pragma once

#include <string_view>

#include "platform/json/json_record.h"

// The level's authored tuning: the clock (the test is timed), no lives, and the least
// downward movement of a finger in one frame that counts as a slide.
struct SlipSpeedTuning {
  float timeLimit = 10.0f;
  int lifeMax = 0;
  // In the pads' axis units: design units of the 1080 x 1920 screen.
  float validDistance = 15.0f;
};

ZV_JSON_RECORD(SlipSpeedTuning, timeLimit, lifeMax, validDistance)

// Where the tuning is authored, in the content folder.
inline constexpr const char* kSlipSpeedTuningPath = "levels/slip_speed.json";

// Reads the tuning from its JSON text. An untimed clock (the test would never end) and a
// validDistance of 0 or less (a resting finger would score every frame) are logged and
// replaced by the defaults.
SlipSpeedTuning ParseSlipSpeedTuning(std::string_view text);
// The tuning from the content folder.
SlipSpeedTuning LoadSlipSpeedTuning();
