#pragma once

#include <memory>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "levels/fly_game/fly_game_config.h"
#include "levels/fly_game/fly_game_particle.h"
#include "services/audio_object.h"
#include "services/on_trigger_enter_event.h"

class LevelObject_FlyGame;

namespace zv {
class Collider2D;
}

// What a copy of the flying shooter's world takes over: all of its public state.
struct FlyGameSceneSettings {
  zv::Handle<zv::Node> guns;
  zv::Handle<zv::RigidBody2D> player;
  float playerSpeed = 12.0f;
  zv::Handle<LevelObject_FlyGame> levelObject;
  zv::Handle<zv::Node> bulletPrefab;
  std::vector<FlyGameConfig> configs;
  int configIndex = 0;
  int loopTime = 0;
  float timer = 0.0f;
  FlyGameConfig currentConfig;
  std::vector<float> bulletSpeed{6.0f, 10.0f};
  zv::Handle<FlyGameParticle> hitPartic;
  zv::Handle<FlyGameParticle> diePartic;
  AudioObject bgm;
  bool isFirest = true;

  bool operator==(const FlyGameSceneSettings&) const = default;
  void Remap(const zv::CloneMap& map);
};

// The world of the flying shooter: the craft steered by the touch stick "Touchpad0" inside
// the field, and the guns around it firing volleys of bullets towards the centre. Every
// volley survived after the first scores; every bullet that hits the craft costs a life.
class FlyGameSceneController : public zv::ClonableComponent<FlyGameSceneController>,
                               public FlyGameSceneSettings {
 public:
  using Settings = FlyGameSceneSettings;
  static constexpr const char* kStickAxis = "Touchpad0";
  static constexpr float kMaxSpeed = 15.0f;
  // The craft's field, in the local space of its parent.
  static constexpr float kFieldHalfWidth = 10.3f;
  static constexpr float kFieldHalfHeight = 15.3f;
  // Below this speed the craft keeps its heading.
  static constexpr float kTurnSpeed = 2.0f;
  // How fast the nose turns into the direction of travel, per second.
  static constexpr float kTurnRate = 20.0f;
  static constexpr double kBulletLife = 10.0;
  // The latest a gun's bullet leaves after its volley begins, in seconds.
  static constexpr float kMaxDelay = 2.0f;

  void Init(LevelObject_FlyGame* levelObject_FlyGame);
  void StartGame();
  void GameOver();
  void Shoot(int probility);
  zv::Routine ShootIe(zv::Vec2 position, zv::Vec2 dir, float speed, float delay);
  void Hit(zv::Collider2D* collider);

  // The craft's velocity for a stick deflection: playerSpeed per unit, at most kMaxSpeed.
  zv::Vec2 SteeringVelocity(zv::Vec2 axis) const;

 protected:
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void NextVolleyStep();
  // Clamps the craft's local position to the field.
  void KeepInField();
  zv::Event<zv::Collider2D*>::Id hitId_ = 0;
};
