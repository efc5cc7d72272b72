#include "ui/end_panel.h"

#include "core/game_manager.h"

void EndPanel::Show() {
  node()->SetActive(true);
}

void EndPanel::Close() {
  node()->SetActive(false);
  if (GameManager* gm = GameManager::instance.get()) gm->RestartGame();
}
