#pragma once

#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "levels/tack_stick/tack_stick_config.h"
#include "services/audio_object.h"
#include "services/on_trigger_enter_event.h"

class LevelObject_TackStick;

namespace zv {
class Collider2D;
}

// What a copy of Stick catch's world takes over: all of its public state.
struct TackStickGameSceneSettings {
  zv::Handle<LevelObject_TackStick> levelObject;
  std::vector<TackStickConfig> configs;
  int configIndex = 0;
  int loopTime = 0;
  float timer = 0.0f;
  zv::Handle<zv::Node> upHandClose;
  zv::Handle<zv::Node> upHandOpen;
  zv::Handle<zv::Node> upHandTackPosition;
  zv::Handle<zv::Node> downHandClose;
  zv::Handle<zv::Node> downHandOpen;
  zv::Handle<zv::RigidBody2D> stick;
  TackStickConfig currentConfig;
  float dropTime = 0.0f;
  zv::Handle<zv::AnimationPlayer> upHandTP;
  zv::Handle<zv::CircleCollider2D> checkCollider;
  zv::Handle<OnTriggerEnterEvent> downChecker;
  AudioObject addScoreAudio;
  bool isDrop = false;
  bool isTack = false;
  bool isClicked = false;
  // Where the upper hand's grip rests for a stick of length 0, in its parent's space; the
  // stick hangs down from the grip.
  float handRestY = 0.0f;

  bool operator==(const TackStickGameSceneSettings&) const = default;
  void Remap(const zv::CloneMap& map);
};

// The world of Stick catch: the upper hand brings the stick in and lets go after a random
// delay, the stick falls under gravity past the open lower hand, and a tap closes the hand.
// A stick overlapping the hand's catch zone at that moment is caught; one that falls on
// into the trigger below costs a life. Either way the next turn begins.
class TackStickGameSceneController : public zv::ClonableComponent<TackStickGameSceneController>,
                                     public TackStickGameSceneSettings {
 public:
  using Settings = TackStickGameSceneSettings;
  // The catch zone's query has room for this many colliders.
  static constexpr int kOverlapRoom = 10;
  // Seconds a caught stick stays in the hand before the next turn.
  static constexpr double kCaughtPause = 1.0;

  void Init(LevelObject_TackStick* owner);
  void StartGame();
  void DoWhenNewLevel();
  void OnMiss(zv::Collider2D* c);
  void NextConfig();
  void Drop();
  void CheckDownHand();
  zv::Routine TackSuccess();
  void GameOver();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  zv::Event<zv::Collider2D*>::Id missId_ = 0;
};
