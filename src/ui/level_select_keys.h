#pragma once

#include "engine/scene/node.h"

// Escape on the level selection: the final-report offer closes first, else the
// selection goes back to the title (its 返回标题 button).
void AddLevelSelectBackKeys(zv::Node* screen);
