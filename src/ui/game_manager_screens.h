#pragma once

#include "core/game_manager.h"
#include "core/game_screens.h"

// The game manager's screens, reached through the references the scene's author set on it.
class GameManagerScreens : public GameScreens {
 public:
  explicit GameManagerScreens(GameManager* manager) : manager_(manager) {}

  void HideAtBoot() override;
  void ShowLogo() override;
  void ShowTitle() override;
  void ShowLevelSelect(bool reactivate) override;
  void HideLevelSelect() override;
  bool ShowDialogue(const std::vector<std::string>& messages,
                    std::function<void()> onFinish) override;
  void ShowCountdown(std::shared_ptr<LevelItem> levelItem) override;

 private:
  zv::Handle<GameManager> manager_;
};
