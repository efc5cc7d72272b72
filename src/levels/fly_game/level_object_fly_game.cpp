/*
 * Mirrors the shooter's world onto the screen and runs the level's start, hits and end. GameStart
 * looks up the controller in the level's world, listens to its two effects and starts it. From
 * then on LateUpdate copies positions and turns from world nodes to pictures, never the other way,
 * so the controller stays the one source of movement. Effects reach the screen through Burst,
 * which makes short-lived sparks. OnDone hands the ending to PausedEnding, with ending_ covering
 * the time until done is set.
 */
#include "levels/fly_game/level_object_fly_game.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic_tweens.h"
#include "engine/ui/image.h"
#include "levels/fly_game/fly_game_particle.h"
#include "levels/fly_game/fly_game_scene_controller.h"
#include "levels/kit/paused_ending.h"
#include "ui/ui_widgets.h"

namespace {

constexpr float kBulletArt = 34.0f;
constexpr float kSpark = 22.0f;
// Shorter than kEndPause (1.3 s), so a burst begun as the run freezes has faded before the result
// shows.
constexpr double kBurstTime = 0.5;

}  // namespace

void LevelObject_FlyGame::GameStart() {
  LevelObject::GameStart();
  zv::Node* world = sceneObject.get();
  sceneController = world ? world->GetComponent<FlyGameSceneController>() : nullptr;
  FlyGameSceneController* controller = sceneController.get();
  if (!controller) {
    zv::Log::Error("躲避子弹的场景没有控制器");
    return;
  }
  // The effects get their listeners before Init and StartGame, so one played during either call
  // already reaches Burst.
  zv::Handle<LevelObject_FlyGame> self(this);
  for (FlyGameParticle* effect : {controller->hitPartic.get(), controller->diePartic.get()})
    if (effect)
      effect->onPlay.Add([self](FlyGameParticle& played) {
        if (LevelObject_FlyGame* level = self.get()) level->Burst(played);
      });
  controller->Init(this);
  controller->StartGame();
  // Places every picture at once instead of leaving them at their template positions until the
  // next late update.
  LateUpdate();
}

void LevelObject_FlyGame::Hit(float damage) {
  LevelObject::Hit(damage);
  if (damage > 0.0f) hitAudio.Play();
}

void LevelObject_FlyGame::OnDone() {
  // The last hit and the close button may both end the run; it is recorded once.
  if (done || ending_) return;
  // PausedEnding sets done only after its pause; until then this flag alone turns a second call
  // away.
  ending_ = true;
  hitAudio.Stop();
  dieAudio.Play();
  zv::StartRoutine(this, OnDoneIE());
}

zv::Routine LevelObject_FlyGame::OnDoneIE() {
  // Not a coroutine itself: it returns PausedEnding's routine, which keeps the callback by value,
  // so the captured handle lasts as long as the routine. GameOver runs after game time has
  // stopped.
  zv::Handle<FlyGameSceneController> controller = sceneController;
  return PausedEnding(*this, kEndPause, [controller] {
    if (controller) controller->GameOver();
  });
}

int LevelObject_FlyGame::BulletsInFlight() const {
  FlyGameSceneController* controller = sceneController.get();
  // Bullets are siblings of their prefab, so the count walks the prefab's parent, leaving out the
  // prefab and inactive nodes. With no controller, prefab or parent the answer is 0.
  zv::Node* prefab = controller ? controller->bulletPrefab.get() : nullptr;
  zv::Node* parent = prefab ? prefab->parent() : nullptr;
  if (!parent) return 0;
  int n = 0;
  for (std::size_t i = 0; i < parent->childCount(); ++i) {
    zv::Node* bullet = parent->child(i);
    if (bullet != prefab && bullet->activeSelf()) ++n;
  }
  return n;
}

zv::Vec2 LevelObject_FlyGame::OnScreen(zv::Vec2 world) const {
  // Both origins coincide, so a scale is enough: world (2, -1) lands at (92, -46).
  return world * kUnitsPerWorld;
}

void LevelObject_FlyGame::LateUpdate() {
  FlyGameSceneController* controller = sceneController.get();
  if (!controller) return;
  if (zv::Node* craft = craftPicture.get(); craft && controller->player) {
    zv::Node* from = controller->player->node();
    craft->SetAnchoredPosition(OnScreen(from->position()));
    craft->SetLocalRotation(from->rotation());
  }
  if (zv::Node* pictures = gunPictures.get(); pictures && controller->guns) {
    zv::Node* world = controller->guns.get();
    // Pictures and guns are paired by index; the shorter list ends the loop.
    for (std::size_t i = 0; i < pictures->childCount() && i < world->childCount(); ++i) {
      zv::Node* gun = world->child(i);
      pictures->child(i)->SetAnchoredPosition(OnScreen(gun->position()));
      // Guns face the field's centre.
      pictures->child(i)->SetUp(gun->localPosition() * -1.0f);
    }
  }
  zv::Node* pictures = bulletPictures.get();
  zv::Node* prefab = controller->bulletPrefab.get();
  zv::Node* bullets = prefab ? prefab->parent() : nullptr;
  if (!pictures || !bullets) return;
  // Pictures are a pool filled from the front each frame and not tied to a bullet. With three
  // bullets in flight and five pictures, the first three are placed and the last two hidden.
  std::size_t shown = 0;
  for (std::size_t i = 0; i < bullets->childCount(); ++i) {
    zv::Node* bullet = bullets->child(i);
    if (bullet == prefab || !bullet->activeSelf()) continue;
    // Grows the pool by one when every picture is taken; the child(shown) lookup below relies on
    // the new one being added last.
    if (shown >= pictures->childCount())
      ui_widgets::Picture(pictures, "Bullet", "art/fly_game/bullet", {0.0f, 0.0f},
                          {kBulletArt, kBulletArt}, zv::Color::FromHex(0xE4572E));
    zv::Node* picture = pictures->child(shown++);
    picture->SetActive(true);
    picture->SetAnchoredPosition(OnScreen(bullet->position()));
    picture->SetLocalRotation(bullet->rotation());
  }
  for (std::size_t i = shown; i < pictures->childCount(); ++i) pictures->child(i)->SetActive(false);
}

void LevelObject_FlyGame::Burst(FlyGameParticle& effect) {
  zv::Node* view = worldView.get();
  if (!view) return;
  const zv::Vec2 at = OnScreen(effect.node()->position());
  // A count of 8 sets the sparks 45 degrees apart, at 120 and 70 units in turn. A count of 0 makes
  // none, so the division by count is not reached.
  for (int i = 0; i < effect.count; ++i) {
    zv::Image* spark = ui_widgets::Picture(view, "Spark", "art/fly_game/spark", at,
                                           {kSpark, kSpark}, effect.color);
    spark->SetColor(effect.color);
    zv::Node* node = spark->node();
    // Spread evenly, near and far in turn (the game's random draws stay the volleys').
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(effect.count);
    const float reach = i % 2 == 0 ? 120.0f : 70.0f;
    // Bursts play on real time: the last one plays while the game is stopped.
    zv::TweenAnchoredPosition(node, at + zv::Vec2{std::cos(angle), std::sin(angle)} * reach,
                              kBurstTime)
        .SetEase(zv::Ease::OutCubic)
        .SetRealTime();
    // Fades over the same time as the move, then removes the spark; the handle covers a node that
    // went earlier, for instance with its view.
    zv::TweenAlpha(spark, 0.0f, kBurstTime)
        .SetRealTime()
        .OnComplete([gone = zv::Handle<zv::Node>(node)] {
          if (zv::Node* n = gone.get()) zv::Scene::Destroy(n);
        });
  }
}
