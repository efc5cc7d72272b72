#pragma once

#include <memory>

#include "core/level_object.h"
#include "engine/routine/routine.h"
#include "engine/scene/node.h"
#include "services/audio_object.h"

class TackStickGameSceneController;

// Stick catch: the level's screen side. Its tap area (and the space bar) calls Click; the
// scene controller in the level's world runs the turns and the physics.
class LevelObject_TackStick : public LevelObject {
 public:
  // Real seconds between the last life and the result panel, with the game stopped.
  static constexpr double kEndPause = 1.3;

  zv::Handle<TackStickGameSceneController> sceneController;
  AudioObject hitAudio;  // a life lost
  // A tap arrived and has not been consumed; the controller clears it every frame.
  bool isClick = false;
  // The screen's view of the world: pictures that follow the world's nodes.
  zv::Handle<zv::Node> worldView;

  void GameStart() override;
  void OnDone() override;
  void Hit(float damage) override;
  void OnUpdate() override;
  void Click();
  zv::Routine OnDoneIE();

  // The ending has begun: the game is stopped and the result is on its way.
  bool ending() const { return ending_; }

 protected:
  // The screen's pictures follow the world once the frame's turn and physics are done.
  void LateUpdate() override;

 private:
  bool ending_ = false;
};
