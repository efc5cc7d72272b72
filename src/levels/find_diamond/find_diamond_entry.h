#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Find the diamond as the game registers it: its template (the board of 16 cards and two
// spares in the level shell) and its tutorial card.
LevelEntry FindDiamondEntry();
std::shared_ptr<zv::Node> BuildFindDiamondTemplate();
