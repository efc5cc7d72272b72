/*
 * Turns the rhythm tuning into two node trees: the board shown in the level shell and the world
 * scene that the board's level keeps as its scenePrefab. BuildRhythmTemplate loads the tuning and
 * hands BuildBoard to the shell builder, and BuildBoard calls BuildRhythmScene, so both trees come
 * from the same values. The builders create nodes, sounds and effects and store them in the fields
 * of the controller, the level and the beat pulse, which use them at run time. RhythmEntry pairs
 * the template builder with the tutorial texts.
 */
#include "levels/rhythm/rhythm_entry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/line_renderer.h"
#include "engine/world/sprite_renderer.h"
#include "levels/kit/level_shell.h"
#include "levels/kit/press_pad.h"
#include "levels/kit/world_view.h"
#include "levels/rhythm/level_object_rhythm.h"
#include "levels/rhythm/rhythm_beat_pulse.h"
#include "levels/rhythm/rhythm_game_scene_controller.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_Rhythm;

constexpr zv::Color kSky = zv::Color::FromHex(0xEEF0FB);
constexpr zv::Color kInkLine = zv::Color::FromHex(0x4A47B8);
constexpr zv::Color kMarkColor = zv::Color::FromHex(0x6C63FF);
constexpr zv::Color kRed = zv::Color::FromHex(0xE5484D);
constexpr zv::Color kPadColor = zv::Color::FromHex(0x6C63FF);
constexpr zv::Color kFlashColor = zv::Color::FromHex(0xFFB347);
constexpr zv::Vec2 kPadAt{0.0f, -640.0f};
constexpr float kFlashSize = 420.0f;

// Half the view's height in world units: the marks from the first beat to the red line
// and one beat beyond fit across the screen.
constexpr float kCameraSize = 27.0f;
constexpr zv::Vec2 kCameraAt{14.0f, 8.0f};
// The graph's zero line above the marks.
constexpr float kGraphY = 10.0f;
// Window bands of the graph: half heights (fraction of the interval x 18 units).
constexpr float kGraphScale = 18.0f;

// A missing picture is logged and comes back null, which Drawn answers with a plain shape, so the
// level still builds.
zv::SpritePtr WorldSprite(const char* name) {
  auto sprite = zv::AssetStore::Load<zv::Sprite>(std::string("art/rhythm/") + name);
  if (!sprite) zv::Log::Errorf("找不到图片art/rhythm/{}", name);
  return sprite;
}

zv::SpriteRenderer* Drawn(zv::Node* node, const char* sprite, zv::Vec2 size, int order,
                          zv::Color color = zv::Color::White(),
                          zv::Shape fallback = zv::Shape::Circle) {
  auto* renderer = node->AddComponent<zv::SpriteRenderer>();
  if (sprite) renderer->SetSprite(WorldSprite(sprite));
  if (!renderer->sprite()) renderer->SetShape(fallback);
  renderer->SetSize(size);
  renderer->SetSortingOrder(order);
  renderer->SetColor(color);
  return renderer;
}

zv::SpriteRenderer* Band(zv::Node* parent, std::string name, float y, zv::Vec2 size,
                         zv::Color color, int order) {
  zv::Node* band = parent->CreateChild(std::move(name));
  // Moves the centre so that the left edge sits at x = -3 whatever the width. With 20 beats 6
  // units apart the span is 126, the centre 60 and the band runs from -3 to 123, starting half a
  // beat before the first mark at 0.
  band->SetLocalPosition({size.x * 0.5f - 3.0f, y});
  zv::SpriteRenderer* r = Drawn(band, nullptr, size, order, color, zv::Shape::Rect);
  r->SetShape(zv::Shape::Rect);
  return r;
}

// The sound-wave ring: hidden at rest, "音波Play" swells and fades it.
void AddWave(zv::Node* head, RhythmGameSceneController& controller) {
  // The clip poses below find this child by its name from the root they are given, so renaming it
  // stops the effect without an error.
  zv::Node* wave = head->CreateChild("Wave");
  Drawn(wave, "wave", {5.0f, 5.0f}, 6, kMarkColor.WithAlpha(0.0f));
  auto* animator = head->AddComponent<zv::Animator>();
  auto rest = std::make_shared<zv::AnimationClip>();
  rest->name = "静止";
  rest->length = 0.1f;
  rest->loop = true;
  rest->pose = [](zv::Node& root, float) {
    if (zv::Node* w = root.FindChild("Wave"))
      if (auto* r = w->GetComponent<zv::SpriteRenderer>()) r->SetColor(r->color().WithAlpha(0));
  };
  auto play = std::make_shared<zv::AnimationClip>();
  play->name = "音波Play";
  play->length = 0.45f;
  play->pose = [](zv::Node& root, float t) {
    zv::Node* w = root.FindChild("Wave");
    if (!w) return;
    // Quadratic ease-out: at t = 0.5 it gives 0.75, so the scale is 2.2 and the alpha 0.425; at t
    // = 1 the scale is 2.6 and the alpha 0.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    w->SetLocalScale(1.0f + 1.6f * eased);
    if (auto* r = w->GetComponent<zv::SpriteRenderer>())
      r->SetColor(r->color().WithAlpha(0.85f * (1.0f - t)));
  };
  animator->AddState("静止", rest);
  animator->AddState("音波Play", play);
  // Rest only clears the alpha; the scale stays where the swell left it until the next play sets
  // it again.
  animator->AddTransition({.from = "音波Play", .to = "静止"});
  controller.anim = animator;
}

void BuildWorld(zv::Node* scene, const RhythmTuning& tuning) {
  auto* controller = scene->AddComponent<RhythmGameSceneController>();
  controller->biteTime = tuning.biteTime;
  controller->biteCount = tuning.biteCount;
  controller->testCount = tuning.testCount;
  controller->pointDistance = tuning.pointDistance;
  controller->configs = tuning.configs;
  LoadSound(controller->click, "sounds/rhythm_tap");
  LoadSound(controller->biteAudio, "sounds/rhythm_beat");
  LoadSound(controller->doneAudio, "sounds/rhythm_done");

  // The eye the level's world view looks through.
  scene->CreateChild("Camera")->SetLocalPosition(kCameraAt);

  const float span = tuning.pointDistance * static_cast<float>(tuning.biteCount) + 6.0f;
  // Graph, marks and red line hang under this one node, so the controller scrolls them together by
  // moving it, while the cursor stays outside as a child of the scene.
  zv::Node* line = scene->CreateChild("Line");
  controller->lineParent = line;

  // The graph: the three windows as bands around the zero line, the polyline and its points.
  zv::Node* graph = line->CreateChild("Graph");
  graph->SetLocalPosition({0.0f, kGraphY});
  // The frame is 13 high: the 6 units either way that the controller clamps offsets to, plus half
  // a unit of margin at each edge.
  Band(graph, "Frame", 0.0f, {span, 2.0f * 6.0f + 1.0f}, zv::Color::White(), 0);
  const zv::Color bandColors[] = {zv::Color::FromHex(0xFDE2C4), zv::Color::FromHex(0xD9F2C2),
                                  zv::Color::FromHex(0xB4E8C9)};
  int band = 0;
  for (const RhythmConfig& window : tuning.configs) {
    // Windows that earn nothing get no band, and the limit of 3 keeps the index inside bandColors.
    // With the default table the half heights are 5.4, 2.7 and 1.08.
    if (window.score <= 0 || band >= 3) continue;
    const float half = std::min(std::fabs(window.time) * kGraphScale, 6.0f);
    Band(graph, "Window" + std::to_string(window.score), 0.0f, {span, 2.0f * half},
         bandColors[band++], 1);
  }
  Band(graph, "Zero", 0.0f, {span, 0.12f}, kInkLine.WithAlpha(0.5f), 2);
  auto* polyline = graph->AddComponent<zv::LineRenderer>();
  // The controller hands over points in the graph's own space, so the line has to scroll along
  // with its node.
  polyline->SetUseWorldSpace(false);
  polyline->SetWidth(0.35f);
  polyline->SetColor(kInkLine);
  polyline->SetSortingOrder(3);
  controller->lineRenderer = polyline;
  zv::Node* point = graph->CreateChild("LinePoint");
  Drawn(point, "point", {1.4f, 1.4f}, 4);
  // Stays hidden as the pattern that StartGame copies once per beat under the same parent; a copy
  // is shown when its beat gets a value.
  point->SetActive(false);
  controller->linePointPrefab = point;

  // The marks, one a beat, and the red line after the practice beats.
  zv::Node* marks = line->CreateChild("Marks");
  Band(marks, "Track", 0.0f, {span, 0.25f}, kInkLine.WithAlpha(0.35f), 0);
  zv::Node* mark = marks->CreateChild("TargetPoint");
  Drawn(mark, "mark", {3.2f, 3.2f}, 2, zv::Color::White());
  mark->SetActive(false);
  controller->targetPointPrefab = mark;
  zv::Node* red = line->CreateChild("RedLine");
  // Only the height counts here; StartGame sets x from testCount and keeps y.
  red->SetLocalPosition({0.0f, 5.0f});
  Drawn(red, nullptr, {0.35f, 24.0f}, 5, kRed, zv::Shape::Rect)->SetShape(zv::Shape::Rect);
  controller->redLine = red;

  // The play head, with the tap effects.
  zv::Node* head = scene->CreateChild("Cursor");
  Drawn(head->CreateChild("Stem"), nullptr, {0.2f, 20.0f}, 1, kInkLine.WithAlpha(0.25f),
        zv::Shape::Rect)
      ->SetShape(zv::Shape::Rect);
  head->FindChild("Stem")->SetLocalPosition({0.0f, 6.0f});
  zv::Node* ring = head->CreateChild("Ring");
  Drawn(ring, "head", {4.2f, 4.2f}, 7);
  auto* pulse = ring->AddComponent<zv::AnimationPlayer>();
  pulse->SetDuration(0.2f);
  pulse->AddAnimation<zv::LocalScaleAnimation>(ring, zv::Vec2{1.35f, 1.35f}, zv::Vec2{1.0f, 1.0f})
      ->ease = zv::Ease::OutQuad;
  // Off until a tap: the controller enables it in OnClickAt and rewinds it for a scored beat.
  pulse->SetEnabled(false);
  controller->clickTween = pulse;
  AddWave(head, *controller);
  controller->cursor = head;
}

void BuildBoard(Level& level, const RhythmTuning& tuning, LevelShell& shell) {
  using namespace ui_widgets;
  level.scenePrefab = BuildRhythmScene(tuning);
  LoadSound(level.hitAudio, "sounds/wrong");
  if (shell.tip) shell.tip->SetText(Tr("听节拍，在每一拍上点击"));
  // The whole screen is the tap area; the pad under the world only shows where to tap.
  level.tapPad = shell.backdrop->AddComponent<PressPad>();
  auto* view = ui_widgets::FillChild(shell.root, "WorldView")->AddComponent<WorldView>();
  // The world view and the halo lie over the backdrop, so they must let presses through to the
  // PressPad on it.
  view->SetRaycastTarget(false);
  view->viewHeight = 2.0f * kCameraSize;
  level.worldView = view;
  // Behind the pad, the halo that flashes on every beat.
  zv::Image* flash = Panel(shell.root, "BeatFlash", kPadAt, {kFlashSize, kFlashSize},
                           kFlashColor.WithAlpha(0.0f), kFlashSize * 0.5f);
  flash->SetRaycastTarget(false);
  zv::Image* pad = Picture(shell.root, "TapPad", "art/rhythm/tap_pad", kPadAt, {300.0f, 300.0f},
                           kPadColor, zv::Shape::Circle);
  Label(pad->node(), "Text", Tr("点击"), 60, {0.0f, 0.0f}, {300.0f, 100.0f}, zv::Color::White());
  Label(shell.root, "KeyHint", Tr("也可以按空格键"), 34, {0.0f, -840.0f}, {600.0f, 60.0f}, kCalm);
  auto* pulse = shell.root->AddComponent<RhythmBeatPulse>();
  pulse->level = &level;
  pulse->ring = flash;
  pulse->pad = pad;
}

}  // namespace

// The controller on the returned scene is wired but idle: its clock runs only after StartGame,
// which needs Init first to reach the level's HUD.
std::shared_ptr<zv::Node> BuildRhythmScene(const RhythmTuning& tuning) {
  auto scene = zv::Node::Create("RhythmScene");
  BuildWorld(scene.get(), tuning);
  return scene;
}

std::shared_ptr<zv::Node> BuildRhythmTemplate() {
  const LevelShellLook look{.rootName = "Rhythm", .backdrop = kSky};
  return BuildLevelTemplate<Level, RhythmTuning>(look, LoadRhythmTuning(), &BuildBoard);
}

// The rules quote the default scoring table (0.06, 0.15 and 0.3 of a beat for 3, 2 and 1 points)
// as fixed text, so a change to the tuning has to be repeated here by hand.
LevelEntry RhythmEntry() {
  return {
      .levelName = "节奏精准",
      .buildTemplate = &BuildRhythmTemplate,
      .teach =
          {
              .rootName = "RhythmTeach",
              .picture = "art/rhythm/teach_illustration",
              .pictureFallback = kSky,
              .phases = {"听清节拍", "踩准每一拍", "看偏差曲线"},
              .rules =
                  {
                      "节拍响起后，在每一拍上点击屏幕任意位置，也可以按空格键。",
                      "红线之前的几拍是练习，不计分；越过红线后每一拍都计分。",
                      "点得越准得分越高：误差在一拍的6%以内得3分，15%以内得2分，30%以内得1分。",
                      "上方的曲线画出每一次点击的早晚：在中线之上是晚了，之下是早了。",
                      "关掉声音也能测：每一拍点击圈都会亮一下，标记走进虚线圈的那一刻就是一拍。",
                  },
              .ending = "所有节拍走完后测试结束。漏掉的拍不得分。",
          },
  };
}
