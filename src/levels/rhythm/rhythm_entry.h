#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/kit/level_registry.h"
#include "levels/rhythm/rhythm_config.h"

// Rhythm as the game registers it: its template (the tap area in the level shell, with the
// world of marks, red line and graph as its scene template) and its tutorial card.
LevelEntry RhythmEntry();
std::shared_ptr<zv::Node> BuildRhythmTemplate();
// The level's world for this tuning, with its camera.
std::shared_ptr<zv::Node> BuildRhythmScene(const RhythmTuning& tuning);
