/*
 * Connects one entry node of the level selection to its level's saved result. Build finds the
 * child nodes and texts, looks the level up by the entry's name and attaches the taps, while
 * RefreshLevelState later fills in what the entry shows. Taps are passed on to the level selection
 * screen by key. Parts that are absent are logged or skipped, and each later use tests its handle
 * again.
 */
#include "ui/level_ui_item.h"

#include "core/game_manager.h"
#include "core/level_item.h"
#include "core/level_system.h"
#include "core/run_history.h"
#include "core/score_to_rank.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/multilang_manager.h"
#include "ui/game_manager_screens.h"
#include "ui/level_select.h"

namespace {

// Null when the parent, the path or the text component is missing, so callers need a single test.
zv::Text* TextAt(zv::Node* parent, std::string_view path) {
  zv::Node* n = parent ? parent->Find(path) : nullptr;
  return n ? n->GetComponent<zv::Text>() : nullptr;
}

}  // namespace

std::shared_ptr<LevelUIItem> LevelUIItem::Build(zv::Node* entry) {
  auto item = std::make_shared<LevelUIItem>();
  // Must be set before BindLevel, which searches by this key.
  item->levelKey = entry->name();
  item->notDone = entry->FindChild("NotDone");
  item->score = entry->FindChild("Score");
  item->scoreText = TextAt(entry, "Score/Score");
  item->percentText = TextAt(entry, "Score/Percent");
  if (!item->notDone || !item->score || !item->scoreText || !item->percentText)
    zv::Log::Errorf("关卡入口{}缺少NotDone或Score", item->levelKey);
  item->BindLevel();
  item->historyButton = entry->FindChild("History");
  if (zv::Button* history =
          item->historyButton ? item->historyButton->GetComponent<zv::Button>() : nullptr) {
    // The button keeps its listener, so a shared_ptr here would hold the item alive as long as the
    // button. With a weak one, a tap after the item is gone does nothing.
    std::weak_ptr<LevelUIItem> weak = item;
    history->AddListener([weak] {
      if (auto self = weak.lock()) self->OnClickHistory();
    });
  }
  if (auto* button = entry->GetComponent<zv::Button>()) {
    std::weak_ptr<LevelUIItem> weak = item;
    button->AddListener([weak] {
      if (auto self = weak.lock()) self->OnClickButton();
    });
  } else {
    zv::Log::Errorf("关卡入口{}没有按钮", item->levelKey);
  }
  return item;
}

// May leave levelItem null, with no game manager or an unknown key; RefreshLevelState then shows
// the entry as not passed.
void LevelUIItem::BindLevel() {
  GameManager* gm = GameManager::instance.get();
  levelItem = gm && gm->levelSystem ? gm->levelSystem->GetItemPtrByName(levelKey) : nullptr;
  if (!levelItem) zv::Log::Errorf("关卡入口{}在关卡表里找不到", levelKey);
}

void LevelUIItem::RefreshLevelState() {
  // The history outlives a new game's progress, so it is asked on its own.
  if (historyButton) historyButton->SetActive(!RunHistory::Load(levelKey).empty());
  if (!levelItem || !levelItem->IsPass()) {
    if (notDone) notDone->SetActive(true);
    if (score) score->SetActive(false);
    isDone = false;
    // The score texts keep their old content here, which is harmless as their parent node was just
    // hidden.
    return;
  }
  if (notDone) notDone->SetActive(false);
  if (score) score->SetActive(true);
  const int best = levelItem->saveData.score;
  if (scoreText) scoreText->SetText(MutilangManager::GetMuti("分数:x", {std::to_string(best)}));
  if (percentText) {
    const int percent = ScoreToRank::WholePercent(ScoreToRank::GetDisplayPercent(levelKey, best));
    percentText->SetText(" 超越" + std::to_string(percent) + "%");
  }
  isDone = true;
}

// Goes by the key alone, so the tap is passed on even when BindLevel found no level.
void LevelUIItem::OnClickButton() {
  GameManagerScreens* screens = GameManagerScreens::Current();
  if (screens && screens->levelSelect) screens->levelSelect->EnterLevel(levelKey);
}

void LevelUIItem::OnClickHistory() {
  GameManagerScreens* screens = GameManagerScreens::Current();
  if (screens && screens->levelSelect) screens->levelSelect->OpenHistory(levelKey);
}
