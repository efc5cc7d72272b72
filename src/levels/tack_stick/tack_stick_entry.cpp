#include "levels/tack_stick/tack_stick_entry.h"

#include <algorithm>
#include <string>

#include "engine/animation/animation_player.h"
#include "engine/math/color.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "levels/kit/level_shell.h"
#include "levels/kit/press_pad.h"
#include "levels/tack_stick/level_object_tack_stick.h"
#include "levels/tack_stick/tack_stick_config.h"
#include "levels/tack_stick/tack_stick_game_scene_controller.h"
#include "levels/tack_stick/tack_stick_mirror.h"
#include "services/on_trigger_enter_event.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_TackStick;

constexpr zv::Color kBack = zv::Color::FromHex(0xFDEDE6);
constexpr zv::Color kHandColor = zv::Color::FromHex(0xF2B48C);
constexpr zv::Color kStickColor = zv::Color::FromHex(0xB5652B);

// The world is in units of 100 design units, its origin at the middle of the screen.
// Where the stick's lower end hangs, and the gap from there to the top of the catch zone
// (a drop takes about 85 ms to close it, so a tap made at the drop itself is too early).
constexpr float kStickFootY = -5.0f;
constexpr float kCatchGap = 0.36f;
constexpr float kStickWidth = 0.24f;
// The upper hand comes down from this far above its grip.
constexpr float kHandTravel = 9.0f;
constexpr float kHandTime = 0.6f;
// The miss trigger lies just below where the lower end of the tuning's longest stick is when
// its top leaves the catch zone, so no stick reaches it while it can still be caught.
constexpr float kMissMargin = 0.1f;
constexpr zv::Vec2 kMissTriggerSize{12.0f, 4.0f};
// The play area in design units from the screen's middle: from just under the instruction
// line down past the bottom of any screen. The longest stick's hand rests inside it.
constexpr float kPlayTop = 480.0f;
constexpr float kPlayBottom = -1600.0f;
constexpr float kPlayWidth = 2400.0f;
// The hands' pictures, placed so the fingers meet at the grip and around the catch zone.
constexpr zv::Vec2 kHandSize{3.38f, 2.6f};
constexpr zv::Vec2 kUpHandArt{-0.72f, 0.13f};
constexpr zv::Vec2 kDownHandArt{0.72f, -0.2f};

void SetShown(zv::Node& node, const float& shown) {
  node.SetActive(shown > 0.5f);
}
using ShownAnimation = zv::PropertyAnimation<zv::Node, float, &SetShown>;

// A place in the world; its picture on the screen follows it (TackStickMirror).
zv::Node* Place(zv::Node* parent, std::string name, zv::Vec2 at) {
  zv::Node* node = parent->CreateChild(std::move(name));
  node->SetLocalPosition(at);
  return node;
}

// The picture of a world node, under the level's view of its world.
void Mirror(zv::Node* view, const char* source, const char* sprite, zv::Vec2 size,
            zv::Color fallback, zv::Vec2 pivot = {0.5f, 0.5f}) {
  zv::Image* picture = ui_widgets::Picture(view, source, std::string("art/tack_stick/") + sprite,
                                           {0.0f, 0.0f}, size, fallback, zv::Shape::RoundedRect);
  picture->SetPreserveAspect(false);
  picture->node()->SetPivot(pivot);
  picture->node()->AddComponent<TackStickMirror>()->sourceName = source;
}

std::shared_ptr<zv::Node> BuildWorld(const TackStickTuning& tuning) {
  auto world = zv::Node::Create("TackStickWorld");
  auto* controller = world->AddComponent<TackStickGameSceneController>();
  controller->configs = tuning.configs;
  controller->handRestY = kStickFootY;
  LoadSound(controller->addScoreAudio, "sounds/tack_stick_catch");

  // The lower hand: open around its catch zone, or closed.
  const float radius = tuning.catchRadius;
  const float zoneY = kStickFootY - kCatchGap - radius;
  zv::Node* downHand = world->CreateChild("DownHand");
  downHand->SetLocalPosition({0.0f, zoneY});
  controller->downHandOpen = Place(downHand, "DownHandOpen", kDownHandArt);
  controller->downHandClose = Place(downHand, "DownHandClose", kDownHandArt);
  zv::Node* zone = downHand->CreateChild("CatchZone");
  auto* zoneCollider = zone->AddComponent<zv::CircleCollider2D>(radius);
  zoneCollider->SetTrigger(true);
  controller->checkCollider = zoneCollider;

  // The upper hand holds the stick by its top; its animation brings it in from above.
  zv::Node* upHand = world->CreateChild("UpHand");
  upHand->SetLocalPosition({0.0f, kStickFootY + kHandTravel});
  controller->upHandClose = Place(upHand, "UpHandClose", kUpHandArt);
  controller->upHandOpen = Place(upHand, "UpHandOpen", kUpHandArt);
  zv::Node* grip = upHand->CreateChild("TackPosition");
  controller->upHandTackPosition = grip;
  auto* player = upHand->AddComponent<zv::AnimationPlayer>();
  player->SetDuration(kHandTime);
  player
      ->AddAnimation<zv::LocalPositionAnimation>(upHand, zv::Vec2{0.0f, kHandTravel},
                                                 zv::Vec2{0.0f, 0.0f})
      ->ease = zv::Ease::OutCubic;
  // While the hand comes in it holds the stick closed.
  player->AddAnimation<ShownAnimation>(controller->upHandClose.get(), 1.0f, 1.0f);
  player->AddAnimation<ShownAnimation>(controller->upHandOpen.get(), 0.0f, 0.0f);
  player->SetEnabled(false);
  controller->upHandTP = player;

  // The stick hangs down from its node: length 1 at scale 1.
  zv::Node* stick = Place(grip, "Stick", {0.0f, 0.0f});
  auto* body = stick->AddComponent<zv::RigidBody2D>(zv::BodyType2D::Kinematic);
  body->SetGravityScale(tuning.gravityScale);
  body->SetFreezeRotation(true);
  auto* stickCollider = stick->AddComponent<zv::BoxCollider2D>(zv::Vec2{kStickWidth, 1.0f});
  stickCollider->SetOffset({0.0f, -0.5f});
  controller->stick = body;

  // A stick that gets down here was missed.
  float longest = 0.0f;
  for (const TackStickConfig& step : tuning.configs) longest = std::max(longest, step.length);
  const float zoneBottom = zoneY - radius;
  const float triggerTop = zoneBottom - longest - kMissMargin;
  zv::Node* below = world->CreateChild("MissTrigger");
  below->SetLocalPosition({0.0f, triggerTop - kMissTriggerSize.y / 2.0f});
  below->AddComponent<zv::BoxCollider2D>(kMissTriggerSize)->SetTrigger(true);
  controller->downChecker = below->AddComponent<OnTriggerEnterEvent>();
  return world;
}

void BuildBoard(Level& level, const TackStickTuning& tuning, LevelShell& shell) {
  LoadSound(level.hitAudio, "sounds/tack_stick_miss");
  level.scenePrefab = BuildWorld(tuning);
  // The world drawn on the screen: the stick under the hands' fingers.
  constexpr float u = TackStickMirror::kUnitsPerWorld;
  // Hands and stick are cut at the play area's top, under the instruction line, so the next
  // stick and the upper hand come in from there and never over the instructions or the HUD.
  zv::Node* playArea =
      ui_widgets::RectChild(shell.root, "PlayArea", {0.0f, (kPlayTop + kPlayBottom) / 2.0f},
                            {kPlayWidth, kPlayTop - kPlayBottom});
  playArea->AddComponent<zv::RectMask>();
  zv::Node* view = ui_widgets::RectChild(
      playArea, "World", {0.0f, -(kPlayTop + kPlayBottom) / 2.0f}, {1080.0f, 1920.0f});
  level.worldView = view;
  Mirror(view, "Stick", "stick", {kStickWidth * u, u}, kStickColor, {0.5f, 1.0f});
  Mirror(view, "UpHandClose", "up_hand_close", kHandSize * u, kHandColor);
  Mirror(view, "UpHandOpen", "up_hand_open", kHandSize * u, kHandColor);
  Mirror(view, "DownHandOpen", "down_hand_open", kHandSize * u, kHandColor);
  Mirror(view, "DownHandClose", "down_hand_close", kHandSize * u, kHandColor);
  // The whole screen is the tap that closes the lower hand. A reaction counts from the
  // finger touching the screen, not from it being lifted again.
  zv::Image* area = ui_widgets::Panel(shell.root, "TapArea", {0.0f, 0.0f}, {1080.0f, 1920.0f},
                                      zv::Color(0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
  area->node()->SetFillParent();
  area->SetRaycastTarget(true);
  zv::Handle<Level> self(&level);
  area->node()->AddComponent<PressPad>()->onPress.Add([self](double) {
    if (Level* lo = self.get()) lo->Click();
  });
}

}  // namespace

std::shared_ptr<zv::Node> BuildTackStickTemplate() {
  const LevelShellLook look{.rootName = "TackStick", .backdrop = kBack};
  return BuildLevelTemplate<Level, TackStickTuning>(look, LoadTackStickTuning(), &BuildBoard);
}

LevelEntry TackStickEntry() {
  return {
      .levelName = "反应1",
      .buildTemplate = &BuildTackStickTemplate,
      .teach =
          {
              .rootName = "TackStickTeach",
              .picture = "art/tack_stick/teach_illustration",
              .pictureFallback = kStickColor,
              .phases = {"等它松手", "看到下落", "立刻接住"},
              .rules =
                  {
                      "上面的手拿着木棍，会在随机的时刻松开。",
                      "木棍一落下就点击屏幕（或按空格键），下面的手会合拢，接住木棍得1分。",
                      "每根木棍只能抓一次：抓早了、抓晚了，木棍都会掉下去，失去一条命。",
                      "木棍落下之前的点击不算数。",
                  },
              .ending = "生命用完时测试结束。木棍会越来越短，留给你的时间也越来越少。",
          },
  };
}
