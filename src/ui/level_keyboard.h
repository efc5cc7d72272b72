#pragma once

#include "engine/scene/node.h"

class CommonGameUI;

// Keyboard play in a level: the level keeps its keys while it runs (the focus navigator
// rests until the result panel shows or the leave card asks), and Escape asks before
// leaving, or, on the result panel, is its OK.
void AddLevelKeyboard(zv::Node* hudRoot, CommonGameUI* ui);
