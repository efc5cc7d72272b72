#include "ui/game_manager_screens.h"

#include "ui/countdown_ui.h"
#include "ui/end_panel.h"
#include "ui/level_select.h"
#include "ui/level_teach.h"
#include "ui/text_dialogue.h"
#include "ui/title_panel.h"

namespace {

template <typename T>
void Hide(const zv::Handle<T>& screen) {
  if (T* s = screen.get()) s->node()->SetActive(false);
}

}  // namespace

void GameManagerScreens::HideAtBoot() {
  GameManager* gm = manager_.get();
  if (!gm) return;
  Hide(gm->textDialogue);
  Hide(gm->levelSelect);
  Hide(gm->levelTeach);
  Hide(gm->coutDownUI);
  if (zv::Node* logo = gm->LogoUI.get()) logo->SetActive(false);
  Hide(gm->titlePanel);
  Hide(gm->endPanel);
}

void GameManagerScreens::ShowLogo() {
  if (GameManager* gm = manager_.get(); gm && gm->LogoUI) gm->LogoUI->SetActive(true);
}

void GameManagerScreens::ShowTitle() {
  if (GameManager* gm = manager_.get(); gm && gm->titlePanel) gm->titlePanel->Show();
}

void GameManagerScreens::ShowLevelSelect(bool reactivate) {
  GameManager* gm = manager_.get();
  LevelSelect* select = gm ? gm->levelSelect.get() : nullptr;
  if (!select) return;
  if (reactivate) select->node()->SetActive(true);
  select->Show();
}

void GameManagerScreens::HideLevelSelect() {
  if (GameManager* gm = manager_.get()) Hide(gm->levelSelect);
}

bool GameManagerScreens::ShowDialogue(const std::vector<std::string>& messages,
                                      std::function<void()> onFinish) {
  GameManager* gm = manager_.get();
  TextDialogue* dialogue = gm ? gm->textDialogue.get() : nullptr;
  if (!dialogue) return false;
  for (const std::string& message : messages) dialogue->Show(message);
  dialogue->OnFinish.Add(std::move(onFinish));
  return true;
}

void GameManagerScreens::ShowCountdown(std::shared_ptr<LevelItem> levelItem) {
  GameManager* gm = manager_.get();
  if (CoutDownUI* countdown = gm ? gm->coutDownUI.get() : nullptr)
    countdown->Show(std::move(levelItem));
}
