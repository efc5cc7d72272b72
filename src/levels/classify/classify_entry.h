#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Card classification as the game registers it: its template (the card stack between the
// two sorting buttons in the level shell) and its tutorial card.
LevelEntry ClassifyEntry();
std::shared_ptr<zv::Node> BuildClassifyTemplate();
