#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "levels/control_precision/control_precision_config.h"
#include "levels/kit/level_registry.h"

// Control precision as the game registers it: its template (the touch area and the view
// of the bridge world in the level shell) and its tutorial card.
LevelEntry ControlPrecisionEntry();
std::shared_ptr<zv::Node> BuildControlPrecisionTemplate();
// The bridge world for this tuning: camera, start platform, one board, the figure.
std::shared_ptr<zv::Node> BuildControlPrecisionScene(const ControlPrecisionConfig& tuning);
