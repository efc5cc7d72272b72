#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Number memory as the game registers it: its template (the tile grid over its empty
// slots in the level shell) and its tutorial card.
LevelEntry MemoryEntry();
std::shared_ptr<zv::Node> BuildMemoryTemplate();
