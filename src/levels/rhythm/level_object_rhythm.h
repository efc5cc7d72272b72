#pragma once

#include <memory>

#include "core/level_object.h"
#include "engine/routine/routine.h"
#include "services/audio_object.h"

class PressPad;
class WorldView;
class RhythmGameSceneController;

// Rhythm: a steady beat plays and the player taps on every beat. Each tap is recorded as
// its offset from the nearest beat on a graph and scored by the timing windows; the beats
// before the red line are practice. The world lives in the controller on the scene copy.
class LevelObject_Rhythm : public LevelObject {
 public:
  zv::Handle<RhythmGameSceneController> sceneController;
  AudioObject hitAudio;
  // The tap area: the tap counts at the moment of the press.
  zv::Handle<PressPad> tapPad;
  // Shows the scene copy inside the level, between its backdrop and its HUD.
  zv::Handle<WorldView> worldView;

  void Init(std::shared_ptr<LevelItem> li) override;
  void GameStart() override;
  // A tap now, or at the game time the input happened.
  void Click();
  void ClickAt(double eventTime);
  // Starts the ending routine instead of ending at once.
  void OnDone() override;
  void Hit(float damage) override;

  bool ending() const { return ending_; }

  // Real seconds between the end and the result panel, with the game stopped.
  static constexpr double kEndPause = 1.3;

 private:
  zv::Routine OnDoneIE();
  bool ending_ = false;
};
