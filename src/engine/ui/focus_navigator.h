#pragma once

#include <vector>

#include "engine/input/key.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"

namespace zv {

// Keyboard play on the desktop. Tab and Shift+Tab move a focus ring over the buttons of
// the screen in reading order (wrapping), the arrow keys to the nearest button in their
// direction; Enter or Space clicks the focused button; Escape goes to the topmost back
// handler. A button can take the focus when a tap at its centre would reach it (so
// overlays, dims and blocking groups are respected without knowing them), or when it
// lies in a scroll list that a tap reaches: focusing it scrolls it into view.
//
// A button takes the focus only while it can be seen: its box has a size and the groups
// above it do not fade it out. Enter with no ring showing clicks the screen's default
// button (FocusDefault), if one can be reached.
//
// The ring shows from the first navigation key and hides at the first pointer press.
// Keys it acts on are consumed for the frame; all others pass through, and while a
// keyboard owner holds the keys (a running level) it acts on none of them.
class FocusNavigator {
 public:
  static FocusNavigator& Instance();

  Color ringColor = Color::FromHex(0xEF8354);
  // How far the ring stands out from the button's edge, in design units.
  float ringGap = 12.0f;

  Button* focused() const { return focused_.get(); }
  bool ringShown() const { return shown_ && focused_; }
  // Puts the focus on a button and shows the ring (a card opened from the keyboard
  // focuses its safe choice).
  void Focus(Button* button);
  void Clear();

  // The buttons the focus can reach now, in reading order: top to bottom, and left to
  // right within a row.
  static std::vector<Button*> Focusables();
  // The on-screen rectangle of a node (design units, y up).
  static Rect ScreenRect(const Node& node);
  // The default button Enter clicks now while no ring shows, or null.
  static Button* DefaultButton();

 private:
  FocusNavigator();
  void OnInput();
  // Enter or Space on the focused button.
  void Activate();
  // Moves the focus for a navigation key; false for a key that does not navigate.
  bool Navigate(Key key, bool back);
  void SetFocus(Button* button);
  void PlaceRing();
  static void ScrollIntoView(Button& button);
  // Where a button stands for the arrow keys.
  static Rect ArrowRect(const Button& button);
  // Buttons that lost the focus to an overlay while the keyboard was in use, newest first.
  void Remember(Button* button);
  // Gives the focus back to the newest of them that can take it again.
  void Recall();

  static constexpr std::size_t kCoveredKept = 8;
  Handle<Button> focused_;
  std::vector<Handle<Button>> covered_;
  Handle<Node> ring_;
  bool shown_ = false;
};

}  // namespace zv
