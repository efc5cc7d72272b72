#pragma once

#include <string_view>
#include <vector>

#include "platform/json/json_record.h"

// One difficulty step of the flying shooter.
struct FlyGameConfig {
  // Percent chance that a gun fires in a volley.
  int gunFireProbility = 50;
  // Seconds between volleys.
  float waitTime = 2.0f;
  // Volleys fired with this step before the next one is taken.
  int loopCount = 5;

  bool operator==(const FlyGameConfig&) const = default;
};

ZV_JSON_RECORD(FlyGameConfig, gunFireProbility, waitTime, loopCount)

// The level's authored tuning: lives, the craft's speed, the bullets' speeds and the steps.
struct FlyGameTuning {
  float timeLimit = 0.0f;
  int lifeMax = 3;
  // Craft speed (world units per second) per unit of stick deflection.
  float playerSpeed = 12.0f;
  // The least and the greatest bullet speed, world units per second.
  std::vector<float> bulletSpeed{6.0f, 10.0f};
  std::vector<FlyGameConfig> configs;
};

ZV_JSON_RECORD(FlyGameTuning, timeLimit, lifeMax, playerSpeed, bulletSpeed, configs)

// Where the tuning is authored, in the content folder.
inline constexpr const char* kFlyGameTuningPath = "levels/fly_game.json";

// Reads the tuning from its JSON text. Values the level cannot play with are logged and
// replaced: no steps gives one default step, a volley interval of 0 or less (volleys every
// frame) a short one, chances are kept within 0 to 100, speeds above 0, and an endless run
// (no lives, no clock) gets the default lives.
FlyGameTuning ParseFlyGameTuning(std::string_view text);
// The tuning from the content folder.
FlyGameTuning LoadFlyGameTuning();
