#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Colour matrix as the game registers it: its template (the tile grid in the level shell,
// with tiles for the largest grid of its steps) and its tutorial card.
LevelEntry ColorMatrixEntry();
std::shared_ptr<zv::Node> BuildColorMatrixTemplate();
