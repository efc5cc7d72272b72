#pragma once

#include "engine/scene/component.h"

// The final report screen. Leaving it restarts the game.
class EndPanel : public zv::Component {
 public:
  void Show();
  // The back button: the game starts again from the title screen.
  void Close();
};
