#pragma once

#include <string>

#include "platform/json/json_record.h"

// One level of the authored catalogue; levelName is the key it is known by everywhere.
struct LevelConfig {
  std::string levelName;
  // The level that must be passed first; empty for none.
  std::string preLevel;
  int unlockLevelScore = 0;
  int levelType = 0;
  std::string unlockTask;
  // Asset path of the level's template.
  std::string levelPrefabPath;
};

ZV_JSON_RECORD(LevelConfig, levelName, preLevel, unlockLevelScore, levelType, unlockTask,
               levelPrefabPath)
