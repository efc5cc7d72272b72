/*
 * Builds the flying shooter in two layers and describes it to the level registry. BuildWorld makes
 * the simulated layer in world units: guns, a craft with a trigger and one inactive bullet to
 * copy, all tied to a scene controller. BuildBoard makes the layer the player sees in design
 * units: field, guns, craft, a holder for bullet pictures, and the stick whose axis steers the
 * craft. The layers line up only while both use kGuns and the controller's field size, scaled by
 * kUnitsPerWorld.
 */
#include "levels/fly_game/fly_game_entry.h"

#include <array>
#include <string>

#include "engine/math/color.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_stick.h"
#include "levels/fly_game/fly_game_config.h"
#include "levels/fly_game/fly_game_particle.h"
#include "levels/fly_game/fly_game_scene_controller.h"
#include "levels/fly_game/level_object_fly_game.h"
#include "levels/kit/level_shell.h"
#include "services/on_trigger_enter_event.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_FlyGame;
using Controller = FlyGameSceneController;

constexpr zv::Color kBack = zv::Color::FromHex(0x161A33);
constexpr zv::Color kFieldColor = zv::Color::FromHex(0x232A52);
constexpr zv::Color kCraftColor = zv::Color::FromHex(0x5FD8F5);
constexpr zv::Color kGunColor = zv::Color::FromHex(0x8C93B8);
constexpr zv::Color kHitColor = zv::Color::FromHex(0xFFB547);
constexpr zv::Color kDieColor = zv::Color::FromHex(0xE4572E);

// The field's centre on the screen, in design units from the middle.
constexpr float kFieldY = -80.0f;
// The guns around the field, in world units from its centre.
constexpr std::array<zv::Vec2, 8> kGuns{{{-10.7f, 16.2f},
                                         {0.0f, 16.2f},
                                         {10.7f, 16.2f},
                                         {10.7f, 0.0f},
                                         {10.7f, -16.2f},
                                         {0.0f, -16.2f},
                                         {-10.7f, -16.2f},
                                         {-10.7f, 0.0f}}};
constexpr float kCraftRadius = 0.45f;
constexpr float kBulletRadius = 0.25f;

// The world is not attached to a parent here; the level receives it as scenePrefab. The
// controller's handles point inside this tree, so a copy of it has to remap them.
std::shared_ptr<zv::Node> BuildWorld(const FlyGameTuning& tuning) {
  auto world = zv::Node::Create("FlyGameWorld");
  auto* controller = world->AddComponent<Controller>();
  controller->configs = tuning.configs;
  controller->playerSpeed = tuning.playerSpeed;
  controller->bulletSpeed = tuning.bulletSpeed;
  LoadSound(controller->bgm, "sounds/fly_game_bgm");
  controller->bgm.audioType = AudioType::Music;
  controller->bgm.loopType = AudioLoopType::Loop;

  // The controller fires from every child of this node and aims by negating its local position, so
  // it may hold only guns, placed around the field's centre.
  zv::Node* guns = world->CreateChild("Guns");
  for (std::size_t i = 0; i < kGuns.size(); ++i)
    guns->CreateChild("Gun" + std::to_string(i))->SetLocalPosition(kGuns[i]);
  controller->guns = guns;

  zv::Node* craft = world->CreateChild("Player");
  auto* body = craft->AddComponent<zv::RigidBody2D>(zv::BodyType2D::Dynamic);
  // The craft gets its velocity from the stick and its heading from the controller, so neither
  // gravity nor spin from physics may act on it.
  body->SetGravityScale(0.0f);
  body->SetFreezeRotation(true);
  // The trigger event sits on the body's own node because the controller looks for it there. As a
  // trigger the craft reports bullets without being pushed by them.
  craft->AddComponent<zv::CircleCollider2D>(kCraftRadius)->SetTrigger(true);
  craft->AddComponent<OnTriggerEnterEvent>();
  controller->player = body;
  auto* hit = craft->CreateChild("HitPartic")->AddComponent<FlyGameParticle>();
  hit->color = kHitColor;
  hit->count = 10;
  controller->hitPartic = hit;
  auto* die = craft->CreateChild("DiePartic")->AddComponent<FlyGameParticle>();
  die->color = kDieColor;
  die->count = 24;
  controller->diePartic = die;

  // Bullets move by their velocity only and never push each other.
  zv::Node* bullets = world->CreateChild("Bullets");
  zv::Node* bullet = bullets->CreateChild("Bullet");
  bullet->AddComponent<zv::RigidBody2D>(zv::BodyType2D::Kinematic);
  bullet->AddComponent<zv::CircleCollider2D>(kBulletRadius);
  // Serves only as the pattern for shots: it stays inactive under Bullets, and each copy is
  // switched on once it stands at its gun.
  bullet->SetActive(false);
  controller->bulletPrefab = bullet;
  return world;
}

zv::Image* Art(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 at, zv::Vec2 size,
               zv::Color fallback) {
  return ui_widgets::Picture(parent, std::move(name), std::string("art/fly_game/") + sprite, at,
                             size, fallback);
}

void BuildBoard(Level& level, const FlyGameTuning& tuning, LevelShell& shell) {
  constexpr float u = Level::kUnitsPerWorld;
  LoadSound(level.hitAudio, "sounds/fly_game_hit");
  LoadSound(level.dieAudio, "sounds/fly_game_die");
  level.scenePrefab = BuildWorld(tuning);
  if (shell.message) shell.message->SetColor(zv::Color(0.85f, 0.88f, 1.0f, 0.75f));

  zv::Node* view = ui_widgets::RectChild(shell.root, "Field", {0.0f, kFieldY}, {1080.0f, 1920.0f});
  // Drawn under the message line.
  view->SetAsFirstSibling();
  // Has to come after the view's own move: the node moved last ends up lowest, so swapping the two
  // calls would hide the field behind the backdrop.
  shell.backdrop->SetAsFirstSibling();
  level.worldView = view;
  // The extra 1 leaves half a world unit of ground past the line where the craft's centre is
  // stopped, a little more than its radius of 0.45.
  Art(view, "Ground", "field", {0.0f, 0.0f},
      {(2.0f * Controller::kFieldHalfWidth + 1.0f) * u,
       (2.0f * Controller::kFieldHalfHeight + 1.0f) * u},
      kFieldColor)
      ->SetPreserveAspect(false);
  // A zero-size holder at the view's centre, so that a child's position is its offset from the
  // middle of the field: the gun at (10.7, 0) lands 10.7 x u to the right.
  zv::Node* gunPictures = ui_widgets::RectChild(view, "Guns", {0.0f, 0.0f}, {0.0f, 0.0f});
  for (std::size_t i = 0; i < kGuns.size(); ++i)
    Art(gunPictures, "Gun" + std::to_string(i), "gun", kGuns[i] * u, {76.0f, 76.0f}, kGunColor);
  level.gunPictures = gunPictures;
  level.bulletPictures = ui_widgets::RectChild(view, "Bullets", {0.0f, 0.0f}, {0.0f, 0.0f});
  level.craftPicture =
      Art(view, "Craft", "craft", {0.0f, 0.0f}, {84.0f, 84.0f}, kCraftColor)->node();

  // The touch stick, over the lower part of the field; the arrow keys and WASD drive it too.
  zv::Image* pad = Art(shell.root, "Stick", "stick_base", {0.0f, -660.0f}, {300.0f, 300.0f},
                       zv::Color(1.0f, 1.0f, 1.0f, 0.2f));
  pad->SetRaycastTarget(true);
  auto* stick = pad->node()->AddComponent<zv::TouchStick>();
  // The controller reads its steering under this same axis name.
  stick->axisName = Controller::kStickAxis;
  stick->radius = 110.0f;
  stick->knob = Art(pad->node(), "Knob", "stick_knob", {0.0f, 0.0f}, {130.0f, 130.0f},
                    zv::Color(1.0f, 1.0f, 1.0f, 0.5f))
                    ->node();
}

}  // namespace

std::shared_ptr<zv::Node> BuildFlyGameTemplate() {
  const LevelShellLook look{.rootName = "FlyGame", .backdrop = kBack};
  return BuildLevelTemplate<Level, FlyGameTuning>(look, LoadFlyGameTuning(), &BuildBoard);
}

LevelEntry FlyGameEntry() {
  return {
      .levelName = "反应3",
      .buildTemplate = &BuildFlyGameTemplate,
      .teach =
          {
              .rootName = "FlyGameTeach",
              .picture = "art/fly_game/teach_illustration",
              .pictureFallback = kFieldColor,
              .phases = {"拖动摇杆", "躲开子弹", "撑过一轮"},
              .rules =
                  {
                      "拖动屏幕下方的摇杆驾驶飞船（也可以用方向键或WASD），飞船飞不出场地。",
                      "四周的炮台会一轮一轮地朝场地中央开火，每撑过一轮得1分。",
                      "被子弹打中会失去一条命。",
                  },
              .ending = "生命用完时测试结束。越往后开火越频繁，子弹也越密。",
          },
  };
}
