#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// The flying shooter as the game registers it: its template (the field, the guns, the craft
// and the touch stick in the level shell, with the world of bodies and triggers behind
// them) and its tutorial card.
LevelEntry FlyGameEntry();
std::shared_ptr<zv::Node> BuildFlyGameTemplate();
