#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/ui/button.h"

namespace zv {

// What Escape (the phone's back button) does on a screen or an overlay. Of the active
// handlers, the one drawn on top takes the press: the screen the player is looking at.
// A handler with neither an action nor a button swallows the press (a screen where
// going back means nothing).
class BackHandler : public Component {
 public:
  // Run on Escape; when empty, the button is clicked instead (only while it can be).
  std::function<void()> action;
  Handle<Button> button;
  // A card that asks over a running game: while it is the topmost handler, key presses
  // it does not use reach nothing under it (a level reading WASD behind it).
  bool modal = false;

  static BackHandler* AddTo(Node* node, std::function<void()> action);
  static BackHandler* AddTo(Node* node, Button* button);

  void Invoke();

  // The active handler drawn last (root canvases by sorting order, then hierarchy order),
  // or nullptr.
  static BackHandler* Topmost();
  // Invokes the topmost handler; false when there is none.
  static bool HandleBack();
};

}  // namespace zv
