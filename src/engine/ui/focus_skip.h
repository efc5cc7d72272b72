#pragma once

#include "engine/scene/component.h"

namespace zv {

// Keeps the buttons on this node and below it out of keyboard focus: whole-screen tap
// areas (a dialogue's "tap anywhere") that the keyboard reaches through its own keys.
// While disabled it keeps nothing out (a board whose cards take taps only at times).
class FocusSkip : public ClonableComponent<FocusSkip> {};

// Where the first navigation key starts when nothing has the focus: the first button under
// this node in reading order, instead of the first of the screen (a game board under a
// bar whose first button would end the game). While none under it can take the focus the
// arrow keys wait for it; Tab still reaches the rest of the screen.
class FocusStart : public ClonableComponent<FocusStart> {};

// The button on this node is what Enter clicks while no ring shows: a screen's primary or
// safe choice. Of several that a tap could reach now, the highest rank wins (the title's
// 继续 over its 新游戏), then the one drawn on top.
class FocusDefault : public ClonableComponent<FocusDefault> {
 public:
  int rank = 0;
};

}  // namespace zv
