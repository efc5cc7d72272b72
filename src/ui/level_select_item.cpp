/*
 * Runs one group of the selection: it builds an entry object for each child of its list, keeps the
 * count of passed levels in step with the catalogue, and passes header clicks on. LevelSelect
 * calls Init first, which must precede any click, and Rebind when the catalogue is replaced; the
 * unfolding itself is played by LevelSelect through tp.
 */
#include "ui/level_select_item.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/level_system.h"
#include "engine/animation/animation_player.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/level_select.h"
#include "ui/level_ui_item.h"

void LevelSelectItem::Init(LevelSelect* select) {
  levelSelect = select;
  anim = tp ? tp->GetAnimation<zv::AnchoredPositionAnimation>() : nullptr;
  if (!anim) zv::Log::Errorf("关卡分组{}没有展开动画", node()->name());
  if (button) {
    zv::Handle<LevelSelectItem> self(this);
    button->AddListener([self] {
      if (self) self->OnClick();
    });
  }
  levelUIItems.clear();
  if (zv::Node* list = childsTrans.get())
    for (const auto& entry : list->children())
      levelUIItems.push_back(LevelUIItem::Build(entry.get()));
  Subscribe();
  RefreshLevelUIItem();
}

void LevelSelectItem::Subscribe() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->levelSystem) return;
  catalogue_ = gm->levelSystem;
  zv::Handle<LevelSelectItem> self(this);
  passListener_ = gm->levelSystem->OnLevelPass.Add([self] {
    if (self) self->RefreshLevelUIItem();
  });
}

void LevelSelectItem::Unsubscribe() {
  if (auto old = catalogue_.lock()) old->OnLevelPass.Remove(passListener_);
  catalogue_.reset();
  passListener_ = 0;
}

void LevelSelectItem::Rebind() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->levelSystem || catalogue_.lock() == gm->levelSystem) return;
  Unsubscribe();
  // The entries take up the new catalogue's levels before the refresh below counts them.
  for (auto& item : levelUIItems) item->BindLevel();
  Subscribe();
  RefreshLevelUIItem();
}

void LevelSelectItem::OnDestroy() {
  Unsubscribe();
}

void LevelSelectItem::RefreshLevelUIItem() {
  int done = 0;
  for (auto& item : levelUIItems) {
    item->RefreshLevelState();
    done += item->isDone ? 1 : 0;
  }
  const int total = static_cast<int>(levelUIItems.size());
  // A group without entries counts as done, 0 of 0.
  if (doneObject) doneObject->SetActive(done == total);
  if (countText) countText->SetText(std::to_string(done) + "/" + std::to_string(total));
}

void LevelSelectItem::OnClick() {
  // Set before the click is passed on, as that may play the animation. A list 476 high ends at 967
  // - 476 - 10 = 481.
  if (anim && childsTrans) anim->to.y = kListTop - childsTrans->size().y - kListGap;
  if (LevelSelect* select = levelSelect.get()) select->OnClickButton(id);
}
