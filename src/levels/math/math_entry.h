#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"

// Mental arithmetic as the game registers it: its template (the street with the house and
// the two walking groups, and the answer pad) and its tutorial card.
LevelEntry MathEntry();
std::shared_ptr<zv::Node> BuildMathTemplate();
