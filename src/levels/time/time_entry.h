#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Time precision as the game registers it: its template (the stopwatch and the stop
// button in the level shell) and its tutorial card.
LevelEntry TimeEntry();
std::shared_ptr<zv::Node> BuildTimeTemplate();
