#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/level_config.h"
#include "core/level_save_data.h"

class LevelSystem;

// One level of the catalogue: its authored configuration and the player's progress.
// Items live as long as the catalogue that made them.
class LevelItem {
 public:
  LevelSystem* levelSystem = nullptr;
  LevelConfig config;
  LevelSaveData saveData;
  // Levels whose preLevel is this one, in catalogue order.
  std::vector<LevelItem*> nextLevels;

  // Records a finished run: one more play, the best score kept when passed, statistics,
  // the stored entry rewritten, a passed run added to the run history, the total
  // recomputed and OnLevelPass raised.
  void LevelEnd(bool isPass, int score);
  // The display name: the text of "LevelName_" + levelName.
  std::string GetLevelName() const;
  // The level named by preLevel in the game's current catalogue; nullptr for none.
  LevelItem* GetPreLevel() const;
  bool IsPass() const { return saveData.isPass; }
  bool IsUnlock() const;
  std::string GetNotUnlockReasonString() const;
};
