/*
 * Turns the authored level list into a dictionary of level items that carry the player's stored
 * progress. Init() fetches the text and hands it to Init(levelData), which parses it, creates one
 * item per distinct name with its save record, links items to the levels that follow them and then
 * sums the scores. The lookups read that dictionary, so they find nothing before Init has run.
 * GroupByType hands out pointers into existing configurations, which stay usable while their owner
 * is left unchanged.
 */
#include "core/level_system.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "core/game_manager.h"
#include "engine/core/log.h"
#include "platform/json/json_parse.h"
#include "save/save_manager.h"

std::vector<LevelConfig> LevelSystem::ParseLevelData(std::string_view levelData) {
  std::vector<LevelConfig> out;
  auto json = zv::platform::ParseJson<nlohmann::ordered_json>(levelData);
  if (json.is_discarded() || !json.is_array()) {
    zv::Log::Error("关卡数据读取出错：不是JSON数组");
    return out;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto& element = json[i];
    // A level is known by its name everywhere; one without a name cannot be listed,
    // entered or saved.
    auto name = element.is_object() ? element.find("levelName") : element.end();
    if (name == element.end() || !name->is_string() ||
        name->get_ref<const std::string&>().empty()) {
      // Entries count from 1 in the log: the element at index 0 is reported as 1.
      zv::Log::Errorf("关卡数据出错：第{}项没有关卡名，已跳过", i + 1);
      continue;
    }
    LevelConfig config;
    from_json(element, config);
    out.push_back(std::move(config));
  }
  return out;
}

void LevelSystem::Init() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->usefulAssets.levelData) {
    zv::Log::Error("没有关卡数据，关卡列表为空");
    Init(std::string_view("[]"));
    return;
  }
  Init(gm->usefulAssets.levelData->text);
}

void LevelSystem::Init(std::string_view levelData) {
  // A rebuild starts empty, since a name left from an earlier Init would pass for a duplicate and
  // keep its old configuration. allLevelConfig keeps duplicates, levelDic the first of them.
  levelDic.clear();
  allLevelConfig = ParseLevelData(levelData);
  for (const LevelConfig& config : allLevelConfig) {
    if (levelDic.find(config.levelName) != levelDic.end()) {
      zv::Log::Errorf("关卡名重复：{}", config.levelName);
      continue;
    }
    auto item = std::make_shared<LevelItem>();
    item->levelSystem = this;
    item->config = config;
    item->saveData = SaveManager::LoadObject<LevelSaveData>(saveFileName, config.levelName)
                         .value_or(LevelSaveData{});
    levelDic.emplace(config.levelName, std::move(item));
  }
  // Linking waits until the items exist, because preLevel may name a level that comes later in the
  // data. nextLevels gets plain pointers to items levelDic owns; an unknown preLevel adds no link.
  for (auto& [name, item] : levelDic) {
    // Within the catalogue being built: the game's current one may still be the old one.
    if (item->config.preLevel.empty()) continue;
    if (LevelItem* pre = GetItemByName(item->config.preLevel))
      pre->nextLevels.push_back(item.get());
  }
  RefreshTotleLevelScore();
}

LevelItem* LevelSystem::GetItemByName(std::string_view name) const {
  auto it = levelDic.find(std::string(name));
  return it == levelDic.end() ? nullptr : it->second.get();
}

std::shared_ptr<LevelItem> LevelSystem::GetItemPtrByName(std::string_view name) const {
  auto it = levelDic.find(std::string(name));
  return it == levelDic.end() ? nullptr : it->second;
}

void LevelSystem::RefreshTotleLevelScore() {
  // Scores come from files anyone can edit: the total holds at the ends of an int.
  std::int64_t total = 0;
  // Two scores of 2000000000 add up to 4000000000, which is then stored as 2147483647.
  for (auto& [name, item] : levelDic) total += item->saveData.score;
  totleLevelScore = static_cast<int>(std::clamp<std::int64_t>(
      total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

namespace {

// Puts a level into the group its type names; a type that names none is logged.
void AddToGroup(LevelSystem::Groups& groups, const LevelConfig& level) {
  if (level.levelType < 0 || static_cast<std::size_t>(level.levelType) >= groups.size()) {
    zv::Log::Errorf("关卡{}的levelType不是0到{}：{}", level.levelName,
                    static_cast<int>(groups.size()) - 1, level.levelType);
    return;
  }
  groups[static_cast<std::size_t>(level.levelType)].push_back(&level);
}

}  // namespace

LevelSystem::Groups LevelSystem::GroupByType(const std::vector<LevelConfig>& levels,
                                             std::size_t groupCount) {
  Groups groups(groupCount);
  std::set<std::string_view> listed;
  // The name is noted before the type is checked, so a later duplicate is dropped even when the
  // first one had a bad type.
  for (const LevelConfig& level : levels)
    if (listed.insert(level.levelName).second) AddToGroup(groups, level);
  return groups;
}

LevelSystem::Groups LevelSystem::GroupByType(std::size_t groupCount) const {
  Groups groups(groupCount);
  // Names are unique in levelDic, so repeats need no check here.
  for (const auto& entry : levelDic) AddToGroup(groups, entry.second->config);
  return groups;
}
