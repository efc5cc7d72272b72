#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Slide speed as the game registers it: its template (the left and the right touch pad
// with their markers in the level shell) and its tutorial card.
LevelEntry SlipSpeedEntry();
std::shared_ptr<zv::Node> BuildSlipSpeedTemplate();
