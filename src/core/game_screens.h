#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LevelItem;

// What the game manager asks of the screens as it runs the start-up flow and enters and
// leaves levels. The screens layer implements it over the manager's screen references;
// the scene's author hands the manager one.
class GameScreens {
 public:
  virtual ~GameScreens() = default;

  // Hides the dialogue, level selection, tutorial, countdown, logo, title and final
  // report, in this order; the tips are left as authored.
  virtual void HideAtBoot() = 0;
  virtual void ShowLogo() = 0;
  virtual void ShowTitle() = 0;
  // reactivate: the screen's node is made active again first (coming back from a level).
  virtual void ShowLevelSelect(bool reactivate) = 0;
  virtual void HideLevelSelect() = 0;
  // Queues the messages on the dialogue box and calls onFinish after its last one;
  // false, with nothing queued, when the scene has no dialogue box.
  virtual bool ShowDialogue(const std::vector<std::string>& messages,
                            std::function<void()> onFinish) = 0;
  virtual void ShowCountdown(std::shared_ptr<LevelItem> levelItem) = 0;
};
