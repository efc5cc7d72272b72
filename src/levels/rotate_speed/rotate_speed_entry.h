#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Rotation speed as the game registers it: its template (the dial on its ring in the level
// shell) and its tutorial card.
LevelEntry RotateSpeedEntry();
std::shared_ptr<zv::Node> BuildRotateSpeedTemplate();
