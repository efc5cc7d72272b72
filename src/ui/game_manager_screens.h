#pragma once

#include "core/game_manager.h"
#include "core/game_screens.h"

class TextDialogue;
class LevelSelect;
class LevelTeach;
class CoutDownUI;
class TitlePanel;
class EndPanel;
class TipsPanel;

// The game's screens, as the scene's author built them, and how the game manager shows and
// hides them. The manager knows them only as GameScreens; the screens reach one another
// here.
class GameManagerScreens : public GameScreens {
 public:
  explicit GameManagerScreens(GameManager* manager) : manager_(manager) {}

  // The screens a game manager was handed, or none.
  static GameManagerScreens* Of(const GameManager* manager);
  // Those of the game's manager (GameManager::instance), or none.
  static GameManagerScreens* Current();

  // Set by the scene's author.
  zv::Handle<TextDialogue> textDialogue;
  zv::Handle<LevelSelect> levelSelect;
  zv::Handle<LevelTeach> levelTeach;
  zv::Handle<CoutDownUI> coutDownUI;
  zv::Handle<TitlePanel> titlePanel;
  zv::Handle<EndPanel> endPanel;
  zv::Handle<TipsPanel> tipsPanel;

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
