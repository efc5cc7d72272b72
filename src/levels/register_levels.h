#pragma once

#include <vector>

#include "levels/kit/level_registry.h"

class LevelSystem;

// Every test the game can play, one entry a level.
const std::vector<LevelEntry>& LevelTable();
// Registers the templates and tutorials of every level in the table at the paths the
// catalogue gives, and the coming-soon stand-in for each catalogue level not built yet.
void RegisterLevels(const LevelSystem& catalogue);
