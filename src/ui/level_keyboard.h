#pragma once

#include "engine/scene/node.h"

class CommonGameUI;

// Keyboard play in a level: a level that reads keys keeps them while it runs (the focus
// navigator rests until the result panel shows or the leave card asks), a level played by
// tapping its buttons is played with the focus ring; Escape asks before leaving, or, on
// the result panel, is its OK.
void AddLevelKeyboard(zv::Node* hudRoot, CommonGameUI* ui);
