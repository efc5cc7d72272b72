#include "core/level_item.h"

#include <algorithm>
#include <limits>

#include "core/game_manager.h"
#include "core/level_system.h"
#include "core/run_history.h"
#include "save/save_manager.h"
#include "sdk/statistical_sdk_manager.h"
#include "services/multilang_manager.h"

namespace {
// The catalogue the game plays on now; this item's own when no game manager runs.
LevelSystem* CurrentCatalogue(LevelSystem* own) {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->levelSystem ? gm->levelSystem.get() : own;
}

// The length of the item's run that is ending: the live level's, when it plays this item.
double RunSecondsOf(const LevelItem* item) {
  GameManager* gm = GameManager::instance.get();
  LevelObject* level = gm ? gm->currentLevel.get() : nullptr;
  return level && level->levelItem.get() == item ? level->RunSeconds() : 0.0;
}

// How the item's run that is ending was played.
RunInput RunInputOf(const LevelItem* item) {
  GameManager* gm = GameManager::instance.get();
  LevelObject* level = gm ? gm->currentLevel.get() : nullptr;
  return level && level->levelItem.get() == item ? level->runInput : RunInput::Pointer;
}
}  // namespace

void LevelItem::LevelEnd(bool isPass, int score) {
  if (saveData.playCount < std::numeric_limits<int>::max()) saveData.playCount += 1;
  if (isPass) {
    saveData.isPass = true;
    saveData.score = std::max(saveData.score, score);
  }
  const std::string& levelName = config.levelName;
  StatisticalSdkManager::EndLevel(levelName);
  StatisticalSdkManager::OnEvent({levelName + "得分", std::to_string(score)});
  StatisticalSdkManager::SetScore(levelName, score);
  const std::string file = levelSystem ? levelSystem->saveFileName : std::string("Level");
  SaveManager::Save(file, levelName, SaveManager::JsonData(saveData.ToJsonText()));
  // Kept apart from the progress, so the "Level" record stays as it is; a run not passed
  // has no score to keep.
  if (isPass) RunHistory::Append(
        RunHistory::MakeRecord(levelName, score, RunSecondsOf(this), RunInputOf(this)));
  if (LevelSystem* current = CurrentCatalogue(levelSystem)) {
    current->RefreshTotleLevelScore();
    current->OnLevelPass.Raise();
  }
}

std::string LevelItem::GetLevelName() const {
  return MutilangManager::GetMuti("LevelName_" + config.levelName);
}

LevelItem* LevelItem::GetPreLevel() const {
  if (config.preLevel.empty()) return nullptr;
  LevelSystem* current = CurrentCatalogue(levelSystem);
  return current ? current->GetItemByName(config.preLevel) : nullptr;
}

bool LevelItem::IsUnlock() const {
  const int total = levelSystem ? levelSystem->totleLevelScore : 0;
  if (total < config.unlockLevelScore) return false;
  if (config.preLevel.empty()) return true;
  LevelItem* pre = GetPreLevel();
  return pre && pre->IsPass();
}

std::string LevelItem::GetNotUnlockReasonString() const {
  const int total = levelSystem ? levelSystem->totleLevelScore : 0;
  if (total < config.unlockLevelScore)
    return MutilangManager::GetMuti("未达到要求分数", {std::to_string(config.unlockLevelScore)});
  if (config.preLevel.empty()) return "NULL";
  LevelItem* pre = GetPreLevel();
  return MutilangManager::GetMuti("通过前置关卡解锁",
                                  {pre ? pre->GetLevelName() : config.preLevel});
}
