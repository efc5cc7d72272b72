#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Click speed as the game registers it: its template (the ball and its burst in the level
// shell) and its tutorial card.
LevelEntry ClickSpeedEntry();
std::shared_ptr<zv::Node> BuildClickSpeedTemplate();
