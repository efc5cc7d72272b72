#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Spot the difference as the game registers it: its template (two panels of cells side by
// side in the level shell) and its tutorial card.
LevelEntry FindDifferentEntry();
std::shared_ptr<zv::Node> BuildFindDifferentTemplate();
