#pragma once

#include <string_view>
#include <vector>

#include "platform/json/json_record.h"

// One difficulty step of Stick catch.
struct TackStickConfig {
  // The stick's vertical scale: its length in world units.
  float length = 3.0f;
  // Turns played with this step before the next one is taken.
  int loopCount = 1;
  // Carried with the step; a catch always scores 1.
  int score = 1;
  // The least and the greatest drop delay in seconds, after the upper hand has arrived.
  std::vector<float> randomTime{1.0f, 3.0f};

  bool operator==(const TackStickConfig&) const = default;
};

ZV_JSON_RECORD(TackStickConfig, length, loopCount, score, randomTime)

// The level's authored tuning: lives (the test is not timed), the physics of the fall, the
// catch zone and the difficulty steps.
struct TackStickTuning {
  float timeLimit = 0.0f;
  int lifeMax = 3;
  // Radius of the lower hand's catch zone in world units.
  float catchRadius = 0.3f;
  // Multiplies the world's gravity for the falling stick.
  float gravityScale = 10.2f;
  std::vector<TackStickConfig> configs;
};

ZV_JSON_RECORD(TackStickTuning, timeLimit, lifeMax, catchRadius, gravityScale, configs)

// Where the tuning is authored, in the content folder.
inline constexpr const char* kTackStickTuningPath = "levels/tack_stick.json";

// Reads the tuning from its JSON text. Values the level cannot play with are logged and
// replaced: no steps gives one default step, a catch zone or gravity of 0 or less the
// defaults, a delay range without two entries the default range, and lengths, counts and
// delays are kept within what the screen and a turn can hold.
TackStickTuning ParseTackStickTuning(std::string_view text);
// The tuning from the content folder.
TackStickTuning LoadTackStickTuning();
