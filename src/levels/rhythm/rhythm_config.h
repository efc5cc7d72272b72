#pragma once

#include <string_view>
#include <vector>

#include "platform/json/json_record.h"

// One timing window of the scoring table: a tap whose offset from its beat, as a fraction
// of the beat interval, lies within time (by absolute value) earns score.
struct RhythmConfig {
  float time = 0.0f;
  int score = 0;

  bool operator==(const RhythmConfig&) const = default;
};

ZV_JSON_RECORD(RhythmConfig, time, score)

// The level's authored tuning: its clock and lives, the beat and the scoring table.
struct RhythmTuning {
  float timeLimit = 0.0f;
  int lifeMax = 0;
  // Seconds between beats, the number of beats and of practice beats before the red line.
  float biteTime = 0.6f;
  int biteCount = 20;
  int testCount = 4;
  // World units between the target marks.
  float pointDistance = 6.0f;
  // From the widest window to the narrowest.
  std::vector<RhythmConfig> configs{{1.0f, 0}, {0.3f, 1}, {0.15f, 2}, {0.06f, 3}};
};

ZV_JSON_RECORD(RhythmTuning, timeLimit, lifeMax, biteTime, biteCount, testCount, pointDistance,
               configs)

inline constexpr const char* kRhythmTuningPath = "levels/rhythm.json";

// Reads the tuning from its JSON text. An empty table is logged and replaced by the
// default one; the beat, the counts and the spacing are kept within playable ranges.
RhythmTuning ParseRhythmTuning(std::string_view text);
RhythmTuning LoadRhythmTuning();
