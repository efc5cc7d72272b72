/*
 * Builds the dial level's node tree and the entry that registers it. The entry carries a pointer
 * to the template builder, which loads the tuning and hands BuildBoard to the shared shell code.
 * BuildBoard then wires sounds, drag area and dial into the level object, whose methods work
 * through those handles.
 */
#include "levels/rotate_speed/rotate_speed_entry.h"

#include <array>
#include <string>

#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "levels/kit/level_shell.h"
#include "levels/rotate_speed/level_object_rotate_speed.h"
#include "levels/rotate_speed/rotate_speed_config.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_RotateSpeed;

constexpr zv::Color kBack = zv::Color::FromHex(0xFFF3DF);
constexpr zv::Color kRingColor = zv::Color::FromHex(0xF6C36B);
constexpr zv::Color kDialColor = zv::Color::FromHex(0xE08A00);
constexpr zv::Color kMarkColor = zv::Color::FromHex(0x8A5200);

constexpr zv::Vec2 kDialAt{0.0f, -140.0f};
constexpr float kRingSize = 820.0f;
constexpr float kDialSize = 620.0f;
// The four marks on the ring, where a finger going round passes.
constexpr float kMarkRadius = 365.0f;
// A mark covers 365 - 17 = 348 to 365 + 17 = 382 from the centre, between the dial's edge at 310
// and the ring's at 410.
constexpr float kMarkSize = 34.0f;

zv::Image* Art(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
               float size, zv::Color fallback) {
  return ui_widgets::Picture(parent, std::move(name), std::string("art/rotate_speed/") + sprite,
                             position, {size, size}, fallback, zv::Shape::Circle);
}

// The tuning goes unread here, since nothing on the board depends on it.
void BuildBoard(Level& level, const RotateSpeedTuning&, LevelShell& shell) {
  LoadSound(level.clickAudio, "sounds/rotate_speed_whirr");
  level.clickAudio.loopType = AudioLoopType::Loop;
  // FollowSpin eases the pitch from its present value, so the first spin climbs from the rest
  // pitch.
  level.clickAudio.speed = Level::kRestPitch;
  LoadSound(level.scoreAudio, "sounds/rotate_speed_point");
  // Without this handle SetDraggedPosition returns early and the dial ignores the pointer.
  level.drag = shell.root;
  if (shell.tip) shell.tip->SetText(ui_widgets::Tr("转满一圈得1分"));

  // Marks and dial hang under the ring, so a change of kDialAt moves the whole board together.
  zv::Node* ring = Art(shell.root, "Ring", "ring", kDialAt, kRingSize, kRingColor)->node();
  struct Mark {
    const char* name;
    zv::Vec2 at;
  };
  const std::array<Mark, 4> marks{{{"Top", {0.0f, kMarkRadius}},
                                   {"Right", {kMarkRadius, 0.0f}},
                                   {"Bottom", {0.0f, -kMarkRadius}},
                                   {"Left", {-kMarkRadius, 0.0f}}}};
  zv::Node* markParent = ui_widgets::RectChild(ring, "Marks", {0.0f, 0.0f}, {kRingSize, kRingSize});
  for (const Mark& mark : marks) Art(markParent, mark.name, "mark", mark.at, kMarkSize, kMarkColor);
  // The marks are not children of the dial, so they stay still while it turns.
  level.rotateObject = Art(ring, "Dial", "dial", {0.0f, 0.0f}, kDialSize, kDialColor)->node();
}

}  // namespace

std::shared_ptr<zv::Node> BuildRotateSpeedTemplate() {
  const LevelShellLook look{.rootName = "RotateSpeed", .backdrop = kBack};
  return BuildLevelTemplate<Level, RotateSpeedTuning>(look, LoadRotateSpeedTuning(), &BuildBoard);
}

LevelEntry RotateSpeedEntry() {
  return {
      .levelName = "旋转速度",
      .buildTemplate = &BuildRotateSpeedTemplate,
      .teach =
          {
              .rootName = "RotateSpeedTeach",
              .picture = "art/rotate_speed/teach_illustration",
              .pictureFallback = kDialColor,
              .phases = {"按住转盘", "绕圈转动", "转满得分"},
              .rules =
                  {
                      "按住转盘，手指绕着转盘画圈，指针会一直指向你的手指。",
                      "指针从一侧离开顶部、再从另一侧回到顶部，算转满一圈，得1分。",
                      "顺时针、逆时针都可以，在顶部来回晃动不算分。",
                  },
              .ending = "限时结束时测试结束，转得越快，转盘的呼呼声越高。",
          },
  };
}
