#pragma once

#include "engine/scene/component.h"
#include "services/audio_object.h"

namespace zv {
class Button;
class Text;
}  // namespace zv

// The title screen with new game and continue; continue is offered only when there is
// saved progress, and a new game over saved progress asks first.
class TitlePanel : public zv::Component {
 public:
  AudioObject clickAudio;
  AudioObject showAudio;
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
