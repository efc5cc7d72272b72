#pragma once

#include <memory>

#include "engine/scene/node.h"

// The level's template: background, instruction line, the 4 x 4 board with its two spare
// cards, the give-up button and the HUD, tuned from the level's content file.
std::shared_ptr<zv::Node> BuildFindDiamondTemplate();
