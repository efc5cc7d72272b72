#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Spatial thinking as the game registers it: its template (the turning 4 x 4 map, the
// figure and the four arrow buttons) and its tutorial card.
LevelEntry SpaceThinkingEntry();
std::shared_ptr<zv::Node> BuildSpaceThinkingTemplate();
