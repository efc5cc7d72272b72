#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_config.h"
#include "core/level_item.h"
#include "services/void_null_function.h"

// The level catalogue with the player's progress: the authored level data joined with
// each level's stored record, in catalogue order.
class LevelSystem {
 public:
  using LevelDic = nlohmann::ordered_map<std::string, std::shared_ptr<LevelItem>>;

  LevelDic levelDic;
  std::string saveFileName = "Level";
  std::vector<LevelConfig> allLevelConfig;
  int totleLevelScore = 0;
  VoidNullFunction OnLevelPass;

  LevelSystem() = default;
  LevelSystem(const LevelSystem&) = delete;
  LevelSystem& operator=(const LevelSystem&) = delete;

  // Builds the catalogue from the game manager's level data.
  void Init();
  // Builds the catalogue from a level-data text (a JSON array of level configurations).
  void Init(std::string_view levelData);
  // nullptr when no level has that name.
  LevelItem* GetItemByName(std::string_view name) const;
  std::shared_ptr<LevelItem> GetItemPtrByName(std::string_view name) const;
  void RefreshTotleLevelScore();
  // Progress is only erased by deleting the save file (new game).
  void ClearAllSaveData() {}

  // The configurations of a level-data text; empty (and an error line) when unreadable.
  static std::vector<LevelConfig> ParseLevelData(std::string_view levelData);

  // The levels of each ability group, indexed by levelType (0 to groupCount - 1), each
  // in catalogue order. A name is listed once, as the catalogue holds it; a level whose
  // type names no group is logged and left out.
  using Groups = std::vector<std::vector<const LevelConfig*>>;
  static Groups GroupByType(const std::vector<LevelConfig>& levels, std::size_t groupCount);
  // This catalogue's groups; each entry points into the catalogue.
  Groups GroupByType(std::size_t groupCount) const;
};
