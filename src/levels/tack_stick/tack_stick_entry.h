#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Stick catch as the game registers it: its template (the tap area in the level shell and
// the world of hands, stick and triggers with its camera) and its tutorial card.
LevelEntry TackStickEntry();
std::shared_ptr<zv::Node> BuildTackStickTemplate();
