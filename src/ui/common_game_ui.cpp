#include "ui/common_game_ui.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/level_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "services/mutilang_manager.h"

std::string CommonGameUI::LifeText(float life) {
  return fmt::format("{}", life);
}

void CommonGameUI::Init(LevelObject* lo) {
  levelObject = lo;
  if (timeText) timeText->node()->SetActive(lo->timeLimit > 0.0f);
  if (lifeText) lifeText->node()->SetActive(lo->lifeMax > 0);
  if (scoreText) scoreText->SetText("0");
  if (endPanel) endPanel->SetActive(false);
  RefreshLife(0.0f);
  node()->SetAsLastSibling();
}

void CommonGameUI::RefreshLife(float) {
  if (lifeText && levelObject) lifeText->SetText(LifeText(levelObject->life));
}

void CommonGameUI::RefreshTime() {
  if (timeText && levelObject)
    timeText->SetText(std::to_string(static_cast<int>(levelObject->time + 0.5f)));
}

void CommonGameUI::AddScore(int) {
  if (scoreText && levelObject) scoreText->SetText(std::to_string(levelObject->score));
}

void CommonGameUI::AddTime(float) {
  RefreshTime();
}

void CommonGameUI::ShowEndPanel() {
  if (!levelObject) return;
  if (endPanel) {
    endPanel->SetActive(true);
    endPanel->SetAsLastSibling();
  }
  const int score = levelObject->score;
  if (levelObject->levelItem) levelObject->levelItem->LevelEnd(true, score);
  if (scoreTextEndPanel)
    scoreTextEndPanel->SetText(MutilangManager::GetMuti("分数:x", {std::to_string(score)}));
  GameManager* gm = GameManager::instance.get();
  if (downPercent && gm && levelObject->levelItem) {
    const float percent = gm->GetPercent(levelObject->levelItem->config.levelName, score);
    const int p = static_cast<int>(std::trunc(percent * 100.0f));
    downPercent->SetText(MutilangManager::GetMuti("超越x%人类", {std::to_string(p)}));
  }
}

void CommonGameUI::OnClickOKButton() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (LevelObject* level = gm->currentLevel.get()) zv::Scene::Destroy(level->node());
  gm->ExitLevel();
}

void CommonGameUI::OnClickClose() {
  if (levelObject) levelObject->OnDone();
}
