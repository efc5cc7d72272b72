#pragma once

#include <functional>

#include "core/level_object.h"
#include "engine/routine/routine.h"

// The end of a level whose world plays on by itself (the stick, the shooter, the beat):
// game time stops at once, the world takes its last step (onFrozen: it shows what ended
// the run), and after a pause of real seconds the level is done and its result shows. The
// level starts it once, guarding against a second end while it runs.
zv::Routine PausedEnding(LevelObject& level, double pauseSeconds,
                         std::function<void()> onFrozen = {});
