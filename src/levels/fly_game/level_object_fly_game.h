#pragma once

#include <vector>

#include "core/level_object.h"
#include "engine/routine/routine.h"
#include "engine/scene/node.h"
#include "services/audio_object.h"

class FlyGameSceneController;
class FlyGameParticle;

// The flying shooter: the level's screen side. The scene controller in the level's world
// runs the craft and the volleys; the screen shows that world through pictures that follow
// it (the craft, the guns, every bullet in flight and the bursts).
class LevelObject_FlyGame : public LevelObject {
 public:
  // Real seconds between the last life and the result panel, with the game stopped.
  static constexpr double kEndPause = 1.3;
  // Design units per world unit on the screen.
  static constexpr float kUnitsPerWorld = 46.0f;

  zv::Handle<FlyGameSceneController> sceneController;
  AudioObject hitAudio;
  AudioObject dieAudio;
  // The screen's view of the world: its origin is the world's origin.
  zv::Handle<zv::Node> worldView;
  zv::Handle<zv::Node> craftPicture;
  zv::Handle<zv::Node> bulletPictures;  // one child per bullet in flight, made as needed
  zv::Handle<zv::Node> gunPictures;     // one child per gun, in the guns' order

  void GameStart() override;
  void OnDone() override;
  void Hit(float damage) override;
  zv::Routine OnDoneIE();

  bool ending() const { return ending_; }
  // Bullets in flight in the world.
  int BulletsInFlight() const;

 protected:
  void LateUpdate() override;

 private:
  void Burst(FlyGameParticle& effect);
  zv::Vec2 OnScreen(zv::Vec2 world) const;
  bool ending_ = false;
};
