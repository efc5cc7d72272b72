/*
 * Builds the level's node tree and its registry entry. BuildControlPrecisionTemplate loads the
 * tuning and passes BuildBoard to the shared template builder; BuildBoard then adds the sounds,
 * the touch pad, the world view and the scene to play in. The scene only holds nodes, sizes,
 * tuning and handles: the controller sets most starting positions itself once its Init is called,
 * and relies on the child order made here.
 */
#include "levels/control_precision/control_precision_entry.h"

#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/sprite_renderer.h"
#include "levels/control_precision/control_precision_controller.h"
#include "levels/control_precision/level_object_control_precision.h"
#include "levels/kit/level_shell.h"
#include "levels/kit/press_pad.h"
#include "levels/kit/world_view.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_ControlPrecision;

constexpr zv::Color kSky = zv::Color::FromHex(0xDDF1FB);
// This and the next two colours show only where a sprite cannot be loaded.
constexpr zv::Color kPlatformColor = zv::Color::FromHex(0x34313F);
constexpr zv::Color kWoodColor = zv::Color::FromHex(0xB5763A);
constexpr zv::Color kFigureColor = zv::Color::FromHex(0xEF8354);

// World units seen across the screen's height, and where the camera starts.
constexpr float kViewHeight = 30.0f;
constexpr zv::Vec2 kCameraAt{0.5f, -2.0f};

// Adds a renderer to the node and returns it. A missing image is logged and replaced by a
// rectangle in the fallback colour. The size is set after either choice, so the controller can
// measure gaps and edges by it whatever the picture's own dimensions are.
zv::SpriteRenderer* Drawn(zv::Node* node, const char* sprite, zv::Vec2 size, int order,
                          zv::Color fallback) {
  auto* renderer = node->AddComponent<zv::SpriteRenderer>();
  const std::string path = std::string("art/control_precision/") + sprite;
  if (auto loaded = zv::AssetStore::Load<zv::Sprite>(path)) {
    renderer->SetSprite(std::move(loaded));
  } else {
    zv::Log::Errorf("找不到图片{}", path);
    renderer->SetShape(zv::Shape::Rect);
    renderer->SetColor(fallback);
  }
  renderer->SetSize(size);
  renderer->SetSortingOrder(order);
  return renderer;
}

// The figure's walk while "Move" is set: a bob and a sway of its body.
void AddWalk(zv::Node* body) {
  // The animator sits on the body, not on the player node above it: the poses set a local position
  // outright, which on the player itself would overwrite the tweens that walk it along.
  auto* animator = body->AddComponent<zv::Animator>();
  auto idle = std::make_shared<zv::AnimationClip>();
  idle->name = "Idle";
  idle->length = 1.2f;
  idle->loop = true;
  idle->pose = [](zv::Node& root, float t) {
    root.SetLocalPosition({0.0f, 0.05f * std::sin(t * 6.2831853f)});
    // Clears the sway, which could otherwise leave the body tilted when the walk stops in
    // mid-swing.
    root.SetLocalRotation(0.0f);
  };
  auto walk = std::make_shared<zv::AnimationClip>();
  walk->name = "Walk";
  walk->length = 0.4f;
  walk->loop = true;
  walk->pose = [](zv::Node& root, float t) {
    // One turn of the phase gives two bobs and one sway, like two steps: at a quarter the body is
    // 0.18 up and turned by 6 degrees, at three quarters it is 0.18 up again and turned by -6.
    const float phase = t * 6.2831853f;
    root.SetLocalPosition({0.0f, 0.18f * std::fabs(std::sin(phase))});
    root.SetLocalRotation(6.0f * std::sin(phase));
  };
  animator->AddState("Idle", idle);
  animator->AddState("Walk", walk);
  // "Move" must match the name the controller sets when the figure starts and stops walking.
  animator->AddTransition({.from = "Idle", .to = "Walk", .parameter = "Move", .value = true});
  animator->AddTransition({.from = "Walk", .to = "Idle", .parameter = "Move", .value = false});
}

void BuildBoard(Level& level, const ControlPrecisionConfig& tuning, LevelShell& shell) {
  using namespace ui_widgets;
  level.scenePrefab = BuildControlPrecisionScene(tuning);
  LoadSound(level.getScoreAudio, "sounds/control_precision_score");
  LoadSound(level.extendingWoodAudio, "sounds/control_precision_grow");
  // A press can last for any length of time, so the sound repeats until the release or the level's
  // end stops it.
  level.extendingWoodAudio.loopType = AudioLoopType::Loop;
  if (shell.tip) shell.tip->SetText(Tr("按住让木板变长，松手放下"));
  level.touchPad = shell.backdrop->AddComponent<PressPad>();
  auto* view = FillChild(shell.root, "WorldView")->AddComponent<WorldView>();
  // The view fills the shell above the backdrop; as a raycast target it would take the touches
  // meant for the pad there.
  view->SetRaycastTarget(false);
  view->viewHeight = kViewHeight;
  level.worldView = view;
  Label(shell.root, "KeyHint", Tr("也可以按住空格键"), 34, {0.0f, -840.0f}, {600.0f, 60.0f}, kCalm);
}

}  // namespace

// Handles are set while the tree is built, and the controller's copy later remaps them to its own
// nodes. The platform and board sizes match those the controller sets for the first turn.
std::shared_ptr<zv::Node> BuildControlPrecisionScene(const ControlPrecisionConfig& tuning) {
  auto scene = zv::Node::Create("ControlPrecisionScene");
  auto* controller = scene->AddComponent<ControlPrecisionController>();
  controller->woodExtendSpeed = tuning.woodExtendSpeed;
  controller->woodRotateSpeed = tuning.woodRotateSpeed;
  controller->addDifficultRange = tuning.addDifficultRange;

  zv::Node* camera = scene->CreateChild("Camera");
  camera->SetLocalPosition(kCameraAt);
  controller->mainCam = camera;

  zv::Node* platforms = scene->CreateChild("Platforms");
  zv::Node* start = platforms->CreateChild("Platform");
  Drawn(start, "platform", {4.0f, 8.0f}, 1, kPlatformColor);
  controller->allPlatFormsTrans = platforms;

  zv::Node* boards = scene->CreateChild("Boards");
  zv::Node* board = boards->CreateChild("Board");
  controller->currWoodBoardRender = Drawn(board, "board", {0.3f, 2.5f}, 2, kWoodColor);
  // Has to stay the board's first child, since the controller takes child 0 as the pivot.
  board->CreateChild("Pivot");
  controller->allWoodBoardTrans = boards;

  zv::Node* player = scene->CreateChild("Player");
  zv::Node* body = player->CreateChild("Body");
  Drawn(body, "figure", {1.6f, 3.0f}, 3, kFigureColor);
  AddWalk(body);
  controller->playerTrans = player;
  return scene;
}

std::shared_ptr<zv::Node> BuildControlPrecisionTemplate() {
  const LevelShellLook look{.rootName = "ControlPrecision", .backdrop = kSky};
  return BuildLevelTemplate<Level, ControlPrecisionConfig>(look, LoadControlPrecisionConfig(),
                                                           &BuildBoard);
}

// Passes the template as a function pointer, so making the entry reads neither tuning nor sprites;
// that happens when the template is built.
LevelEntry ControlPrecisionEntry() {
  return {
      .levelName = "控制精准",
      .buildTemplate = &BuildControlPrecisionTemplate,
      .teach =
          {
              .rootName = "ControlPrecisionTeach",
              .picture = "art/control_precision/teach_illustration",
              .pictureFallback = kSky,
              .phases = {"按住变长", "松手放下", "走到对岸"},
              .rules =
                  {
                      "按住屏幕（或空格键），木板会从平台边缘向上变长。",
                      "松手后木板向右倒下，搭在两座平台之间。",
                      "木板刚好搭到对面平台，小人就能走过去，得1分；太短或太长都会掉下去。",
                      "一次失误测试就结束。得分越高，间隙越宽，平台越窄。",
                  },
              .ending = "松手的那一刻木板就停止变长，与画面帧率无关。",
          },
  };
}
