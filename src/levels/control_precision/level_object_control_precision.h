#pragma once

#include <memory>

#include "core/level_object.h"
#include "services/audio_object.h"

class ControlPrecisionController;
class PressPad;
class WorldView;

// Control precision: the player holds a finger down to grow a board from the edge of the
// platform and lets go to lay it across the gap; a board that reaches the next platform
// without overshooting it carries the figure over for a point. The world runs in the
// controller on the scene copy; this object takes the touches and holds the sounds.
class LevelObject_ControlPrecision : public LevelObject {
 public:
  zv::Handle<ControlPrecisionController> controller;
  AudioObject getScoreAudio;
  AudioObject extendingWoodAudio;
  // The touch area (press and release at the moments of the input) and the view of the
  // world between the backdrop and the HUD.
  zv::Handle<PressPad> touchPad;
  zv::Handle<WorldView> worldView;

  void GameStart() override;
  void OnDone() override;
};
