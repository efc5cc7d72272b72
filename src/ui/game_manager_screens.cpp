/*
 * Carries out the game manager's show and hide requests on the scene's screens. A screen whose
 * handle is empty is skipped, so a scene may lack some of them. Of and Current give the screens
 * access to the same set, which is how one screen opens another.
 */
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

GameManagerScreens* GameManagerScreens::Of(const GameManager* manager) {
  // The cast gives null when the manager holds a different kind of GameScreens, so callers must
  // test the result.
  return manager ? dynamic_cast<GameManagerScreens*>(manager->screens.get()) : nullptr;
}

GameManagerScreens* GameManagerScreens::Current() {
  return Of(GameManager::instance.get());
}

void GameManagerScreens::HideAtBoot() {
  Hide(textDialogue);
  Hide(levelSelect);
  Hide(levelTeach);
  Hide(coutDownUI);
  if (GameManager* gm = manager_.get(); gm && gm->LogoUI) gm->LogoUI->SetActive(false);
  Hide(titlePanel);
  Hide(endPanel);
}

void GameManagerScreens::ShowLogo() {
  if (GameManager* gm = manager_.get(); gm && gm->LogoUI) gm->LogoUI->SetActive(true);
}

void GameManagerScreens::ShowTitle() {
  if (TitlePanel* title = titlePanel.get()) title->Show();
}

void GameManagerScreens::ShowLevelSelect(bool reactivate) {
  LevelSelect* select = levelSelect.get();
  if (!select) return;
  if (reactivate) select->node()->SetActive(true);
  select->Show();
}

void GameManagerScreens::HideLevelSelect() {
  // Switches the node off at once, whereas LevelSelect::Hide leaves it active and plays an
  // animation.
  Hide(levelSelect);
}

bool GameManagerScreens::ShowDialogue(const std::vector<std::string>& messages,
                                      std::function<void()> onFinish) {
  TextDialogue* dialogue = textDialogue.get();
  // On false, onFinish has been dropped without running, so the caller has to carry on by itself.
  if (!dialogue) return false;
  for (const std::string& message : messages) dialogue->Show(message);
  dialogue->OnFinish.Add(std::move(onFinish));
  return true;
}

void GameManagerScreens::ShowCountdown(std::shared_ptr<LevelItem> levelItem) {
  if (CoutDownUI* countdown = coutDownUI.get()) countdown->Show(std::move(levelItem));
}
