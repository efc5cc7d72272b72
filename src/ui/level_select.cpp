#include "ui/level_select.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/game_manager.h"
#include "core/level_system.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/interface_to_online_config_mng.h"
#include "services/mutilang_manager.h"
#include "ui/end_panel.h"
#include "ui/level_teach.h"
#include "ui/ui_widgets.h"

namespace {
constexpr int kColumns = 3;
constexpr float kCellWidth = 320.0f;
constexpr float kCellHeight = 230.0f;
}  // namespace

void LevelSelect::Show() {
  node()->SetActive(true);
  isHide = false;
  if (content) content->SetActive(true);
  RefreshEntries();
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->interfaceToOnlineConfigMng)
    gm->interfaceToOnlineConfigMng->OpenAppRecommend_FloatingPanel(floatingAppRecommendPanel.get());
}

void LevelSelect::Hide() {
  isHide = true;
  if (content) content->SetActive(false);
}

void LevelSelect::EnterLevel(std::string_view levelName) {
  if (isHide) return;
  zv::StartRoutine(this, EnterLevelRoutine(std::string(levelName)));
}

zv::Routine LevelSelect::EnterLevelRoutine(std::string levelName) {
  Hide();
  co_await zv::WaitRealSeconds(0.12);
  zv::Log::Info("进入" + levelName);
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->levelSystem || !gm->levelTeach) co_return;
  if (auto item = gm->levelSystem->GetItemPtrByName(levelName)) {
    gm->levelTeach->Show(item);
  } else {
    zv::Log::Errorf("没有这个关卡：{}", levelName);
    Show();
  }
}

void LevelSelect::ShowEndAdPanel() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->endPanel) return;
  gm->endPanel->Show();
  Hide();
}

void LevelSelect::Close() {
  if (GameManager* gm = GameManager::instance.get()) gm->RestartGame();
}

void LevelSelect::BuildEntries() {
  if (list_ || !content) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->levelSystem) return;
  zv::Node* list =
      ui_widgets::RectChild(content.get(), "Levels", {0.0f, 40.0f}, {1000.0f, 1300.0f});
  list_ = list;
  int index = 0;
  const int count = static_cast<int>(gm->levelSystem->levelDic.size());
  const int rows = (count + kColumns - 1) / kColumns;
  for (auto& [name, item] : gm->levelSystem->levelDic) {
    const int row = index / kColumns;
    const int column = index % kColumns;
    const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCellWidth;
    const float y = ((rows - 1) * 0.5f - static_cast<float>(row)) * kCellHeight;
    auto* button = ui_widgets::TextButton(
        list, name, "", {x, y}, {kCellWidth - 30.0f, kCellHeight - 30.0f},
        [this, levelKey = name] { EnterLevel(levelKey); }, ui_widgets::kCalm);
    button->node()->FindChild("Text")->SetActive(false);
    ui_widgets::Label(button->node(), "Name", "", 40, {0.0f, 30.0f}, {kCellWidth - 50.0f, 70.0f},
                      zv::Color::White());
    ui_widgets::Label(button->node(), "Score", "", 30, {0.0f, -45.0f}, {kCellWidth - 50.0f, 60.0f},
                      ui_widgets::kPaper);
    ++index;
  }
}

void LevelSelect::RefreshEntries() {
  BuildEntries();
  GameManager* gm = GameManager::instance.get();
  if (!list_ || !gm || !gm->levelSystem) return;
  for (auto& entry : list_->children()) {
    LevelItem* item = gm->levelSystem->GetItemByName(entry->name());
    auto* nameText =
        entry->FindChild("Name") ? entry->FindChild("Name")->GetComponent<zv::Text>() : nullptr;
    auto* scoreText =
        entry->FindChild("Score") ? entry->FindChild("Score")->GetComponent<zv::Text>() : nullptr;
    if (nameText) nameText->SetText(item ? item->GetLevelName() : entry->name());
    if (!scoreText) continue;
    if (!item || !item->IsPass()) {
      scoreText->SetText(MutilangManager::GetMuti("未完成"));
      continue;
    }
    const int p =
        static_cast<int>(std::trunc(gm->GetPercent(entry->name(), item->saveData.score) * 100.0f));
    scoreText->SetText(MutilangManager::GetMuti("分数:x", {std::to_string(item->saveData.score)}) +
                       " " + MutilangManager::GetMuti("超越x%人类", {std::to_string(p)}));
  }
}
