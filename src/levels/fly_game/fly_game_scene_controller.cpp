/*
 * Drives the shooter's world in two rhythms. The frame update steers the craft and counts down to
 * the next volley, while the physics step turns the craft's nose and keeps it inside the field. A
 * volley starts one delayed routine for each gun that fires, and each routine launches its own
 * bullet. Init must connect the level first, because the frame update does nothing without it;
 * StartGame then resets the volley state that the update advances.
 */
#include "levels/fly_game/fly_game_scene_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "levels/fly_game/level_object_fly_game.h"
#include "levels/kit/difficulty_steps.h"
#include "services/expand.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

// Angle in degrees counter-clockwise from +x, within -180 to 180; straight up (0, 1) gives 90.
float Heading(zv::Vec2 v) {
  return std::atan2(v.y, v.x) * kRadToDeg;
}

}  // namespace

void FlyGameSceneController::Init(LevelObject_FlyGame* levelObject_FlyGame) {
  levelObject = levelObject_FlyGame;
  auto* area = player.get() ? player->node()->GetComponent<OnTriggerEnterEvent>() : nullptr;
  if (!area) {
    zv::Log::Error("躲避子弹的飞船缺少触发区");
  } else {
    zv::Handle<FlyGameSceneController> self(this);
    // The id is kept so that OnDestroy can take this listener off the craft's trigger area again.
    hitId_ = area->onTriggerEvent.Add([self](zv::Collider2D* c) {
      if (FlyGameSceneController* controller = self.get()) controller->Hit(c);
    });
  }
  bgm.Play();
}

void FlyGameSceneController::StartGame() {
  configIndex = 0;
  loopTime = 0;
  timer = 0.0f;
  EnsureStep(configs, "躲避子弹");
  currentConfig = configs[0];
  isFirest = true;
}

// Scaling the whole vector keeps its direction. At playerSpeed 12 a deflection of (1, 1) gives a
// length of about 16.97, which is cut to 15. The division runs only above the limit, so a centred
// stick never divides by zero.
zv::Vec2 FlyGameSceneController::SteeringVelocity(zv::Vec2 axis) const {
  zv::Vec2 v = axis * playerSpeed;
  const float length = v.Length();
  if (length > kMaxSpeed) v = v * (kMaxSpeed / length);
  return v;
}

void FlyGameSceneController::Update() {
  LevelObject_FlyGame* level = levelObject.get();
  if (!level) return;
  zv::RigidBody2D* body = player.get();
  // The physics step after the last clamp may have carried the craft over the border; it is
  // shown inside.
  KeepInField();
  if (body && level->start && !level->done)
    body->SetVelocity(SteeringVelocity(zv::Input::GetAxis(kStickAxis)));
  // Stands still while the game time scale is 0.
  timer += static_cast<float>(zv::Engine::Instance().time().deltaTime);
  if (timer > currentConfig.waitTime) {
    // A point is for outlasting the previous volley, so it is added when the next one begins and
    // the first volley adds none.
    if (isFirest) {
      isFirest = false;
    } else {
      level->AddScore(1);
    }
    timer = 0.0f;
    // Fires with the step whose wait has just run out; only afterwards may the step change, which
    // then sets the next wait.
    Shoot(currentConfig.gunFireProbility);
    NextVolleyStep();
  }
}

void FlyGameSceneController::NextVolleyStep() {
  AdvanceStep(configs, loopTime, configIndex, currentConfig);
}

void FlyGameSceneController::FixedUpdate() {
  zv::RigidBody2D* body = player.get();
  if (!body) return;
  zv::Node* craft = body->node();
  KeepInField();
  const zv::Vec2 v = body->velocity();
  if (v.Length() > kTurnSpeed) {
    // Spherical interpolation of the up axis towards the velocity: the angle between them
    // closes by this fraction.
    const float t = std::clamp(
        static_cast<float>(zv::Engine::Instance().time().fixedDeltaTime) * kTurnRate, 0.0f, 1.0f);
    const float from = Heading(craft->up());
    // Wraps the difference to the shortest turn, from -180 up to but not including 180. Adding 540
    // keeps the fmod input positive: from 170 to -170 the difference is -340, then 200, and the
    // turn is +20 rather than -340.
    float turn = std::fmod(Heading(v) - from + 540.0f, 360.0f) - 180.0f;
    const float to = from + turn * t;
    craft->SetUp({std::cos(to / kRadToDeg), std::sin(to / kRadToDeg)});
  }
}

void FlyGameSceneController::KeepInField() {
  zv::RigidBody2D* body = player.get();
  if (!body) return;
  zv::Node* craft = body->node();
  const zv::Vec2 p = craft->localPosition();
  const zv::Vec2 inside{std::clamp(p.x, -kFieldHalfWidth, kFieldHalfWidth),
                        std::clamp(p.y, -kFieldHalfHeight, kFieldHalfHeight)};
  // Writes the position only when clamping changed it, leaving a craft inside the field to the
  // physics.
  if (inside != p) craft->SetLocalPosition(inside);
}

void FlyGameSceneController::Shoot(int probility) {
  zv::Node* parent = guns.get();
  if (!parent) return;
  const float slow = bulletSpeed.size() == 2 ? bulletSpeed[0] : 6.0f;
  const float fast = bulletSpeed.size() == 2 ? bulletSpeed[1] : 10.0f;
  for (std::size_t i = 0; i < parent->childCount(); ++i) {
    zv::Node* gun = parent->child(i);
    const int r = zv::Random::Range(0, 100);
    if (r >= probility) continue;
    const int a = zv::Random::Range(-30, 30);
    // The negated local position points from the gun to its parent's origin, and the random angle
    // spreads the shots around that line.
    const zv::Vec2 dir = Expand::RotateAngle(gun->localPosition() * -1.0f, static_cast<float>(a));
    const float delay = zv::Random::Range(0.0f, kMaxDelay);
    const float speed = zv::Random::Range(slow, fast);
    zv::StartRoutine(this, ShootIe(gun->position(), dir, speed, delay));
  }
}

// Position and direction are taken by value when the volley begins, so the bullet leaves from
// where the gun was then, even after the delay.
zv::Routine FlyGameSceneController::ShootIe(zv::Vec2 position, zv::Vec2 dir, float speed,
                                            float delay) {
  co_await zv::WaitSeconds(delay);
  // Looked up only after the wait, as the prefab may have gone in the meantime.
  zv::Node* prefab = bulletPrefab.get();
  if (!prefab) co_return;
  zv::Node* bullet = zv::Templates::Instantiate(*prefab, prefab->parent());
  if (!bullet) co_return;
  bullet->SetPosition(position);
  zv::Scene::Destroy(bullet, kBulletLife);
  bullet->SetActive(true);
  // The direction sets only the heading, so a gun's distance from the centre does not affect
  // bullet speed. It must be applied before the velocity, which follows the bullet's right axis; a
  // zero direction keeps the orientation the copy came with.
  if (dir.SqrLength() > 0.0f) bullet->SetRight(dir);
  if (auto* body = bullet->GetComponent<zv::RigidBody2D>())
    body->SetVelocity(bullet->right() * speed);
}

void FlyGameSceneController::Hit(zv::Collider2D* collider) {
  if (LevelObject_FlyGame* level = levelObject.get()) level->Hit(1.0f);
  if (FlyGameParticle* effect = hitPartic.get()) effect->Play();
  if (collider && collider->node()) zv::Scene::Destroy(collider->node());
}

void FlyGameSceneController::GameOver() {
  if (FlyGameParticle* effect = diePartic.get()) effect->Play();
  bgm.Stop();
}

// Points the copied handles at their counterparts in the clone. levelObject is not remapped here;
// Init assigns it.
void FlyGameSceneSettings::Remap(const zv::CloneMap& map) {
  guns = map.Remap(guns);
  player = map.Remap(player);
  bulletPrefab = map.Remap(bulletPrefab);
  hitPartic = map.Remap(hitPartic);
  diePartic = map.Remap(diePartic);
}

void FlyGameSceneController::OnDestroy() {
  bgm.Stop();
  if (zv::RigidBody2D* body = player.get())
    if (auto* area = body->node()->GetComponent<OnTriggerEnterEvent>())
      area->onTriggerEvent.Remove(hitId_);
}
