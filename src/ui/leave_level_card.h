#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/ui/button.h"

// Asks before a level is left from the keyboard (Escape while playing): "结束" ends the
// level as the HUD's close button does, "继续" (the focused choice, and Escape again)
// plays on. Game time stands still while it asks.
class LeaveLevelCard : public zv::Component {
 public:
  std::function<void()> onLeave;
  zv::Handle<zv::Button> stayButton;

  // Shows the card unless game time is stopped already (a countdown, an ending level).
  void Open();
  // Plays on: the card hides and game time runs as it did.
  void Close();
  // Ends the level.
  void Leave();
  bool IsOpen() const { return node()->activeSelf(); }

 protected:
  void OnDisable() override;

 private:
  void RestoreTime();
  double pausedScale_ = 0.0;
  bool pausing_ = false;
};

// Builds the card, hidden, over the rest of parent.
LeaveLevelCard* BuildLeaveLevelCard(zv::Node* parent, std::function<void()> onLeave);
