#include "ui/level_teach.h"

#include "core/game_manager.h"
#include "core/level_item.h"
#include "engine/routine/routine.h"
#include "engine/ui/text.h"
#include "services/mutilang_manager.h"
#include "ui/level_select.h"

void LevelTeach::Show(std::shared_ptr<LevelItem> item) {
  levelItem = std::move(item);
  if (levelName && levelItem) levelName->SetText(levelItem->GetLevelName());
  if (description && levelItem)
    description->SetText(
        MutilangManager::GetMuti("levelMessageSort_" + levelItem->config.levelName));
  node()->SetActive(true);
}

void LevelTeach::Close() {
  node()->SetActive(false);
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->levelSelect) gm->levelSelect->Show();
}

void LevelTeach::OnClickPlay() {
  EnterLevel();
}

void LevelTeach::EnterLevel() {
  node()->SetActive(false);
  GameManager* gm = GameManager::instance.get();
  if (gm && levelItem) zv::StartRoutine(gm, gm->EnterLevelIE(levelItem));
}
