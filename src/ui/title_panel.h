#pragma once

#include "engine/scene/component.h"

namespace zv {
class Button;
class Text;
}  // namespace zv

// The title screen with new game and continue.
class TitlePanel : public zv::Component {
 public:
  zv::Handle<zv::Text> version;
  // Asks whether to erase the saved progress.
  zv::Handle<zv::Node> confirm;
  zv::Handle<zv::Button> newGame;
  zv::Handle<zv::Button> continueGame;
  bool haveSaveData = false;

  void Show();
  void OnClickNew();
  // Erases the progress and starts over (the confirmation's yes-button).
  void NewGame();
  void OnClickCntinue();
  void Close();
};
