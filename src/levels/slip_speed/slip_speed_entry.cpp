/*
 * Builds the two-pad sliding level and the entry that registers it. Each pad feeds a named input
 * axis, which the level object reads back under the same name. The pads' markers are handed to the
 * level, which shows the one whose turn it is.
 */
#include "levels/slip_speed/slip_speed_entry.h"

#include <string>

#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/touch_pad.h"
#include "levels/kit/level_shell.h"
#include "levels/slip_speed/level_object_slip_speed.h"
#include "levels/slip_speed/slip_speed_config.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_SlipSpeed;

constexpr zv::Color kBack = zv::Color::FromHex(0xFFF3DF);
constexpr zv::Color kPadColor = zv::Color::FromHex(0xF3DDB8);
constexpr zv::Color kActiveColor = zv::Color::FromHex(0xE08A00);

// Pads centred at 268 either side and 500 wide run from 18 to 518, leaving a gap of 36 between
// them.
constexpr float kPadX = 268.0f;
constexpr float kPadY = -300.0f;
constexpr zv::Vec2 kPadSize{500.0f, 1040.0f};

zv::Image* Art(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
               zv::Vec2 size, zv::Color fallback) {
  zv::Image* image =
      ui_widgets::Picture(parent, std::move(name), std::string("art/slip_speed/") + sprite,
                          position, size, fallback, zv::Shape::RoundedRect);
  // The sprite is stretched to the size asked for, so the picture fills the whole pad whatever its
  // own proportions.
  image->SetPreserveAspect(false);
  return image;
}

// One pad: a tap target feeding its axis, with the marker shown while it is active.
zv::Node* BuildPad(zv::Node* parent, std::string name, const char* axis, float x) {
  zv::Image* pad = Art(parent, std::move(name), "pad", {x, kPadY}, kPadSize, kPadColor);
  // The picture has to accept pointer hits for the touch pad on its node to receive them.
  pad->SetRaycastTarget(true);
  pad->node()->AddComponent<zv::TouchPad>()->axisName = axis;
  // Returns the marker, not the pad. As a child it can be hidden by ShowSide while the pad itself
  // stays active.
  return Art(pad->node(), "Active", "pad_active", {0.0f, 0.0f}, kPadSize, kActiveColor)->node();
}

void BuildBoard(Level& level, const SlipSpeedTuning& tuning, LevelShell& shell) {
  // Replaces the level's built-in threshold with the repaired one from the tuning.
  level.validDistance = tuning.validDistance;
  LoadSound(level.clickAudio, "sounds/click");
  LoadSound(level.slideAudio, "sounds/slip_speed_swish");
  if (shell.tip) shell.tip->SetText(ui_widgets::Tr("在亮起的一侧向下滑"));
  // Nothing here picks which marker shows; ShowSide does that once GameStart runs.
  level.left = BuildPad(shell.root, "LeftPad", Level::kLeftAxis, -kPadX);
  level.right = BuildPad(shell.root, "RightPad", Level::kRightAxis, kPadX);
}

}  // namespace

std::shared_ptr<zv::Node> BuildSlipSpeedTemplate() {
  const LevelShellLook look{.rootName = "SlipSpeed", .backdrop = kBack};
  return BuildLevelTemplate<Level, SlipSpeedTuning>(look, LoadSlipSpeedTuning(), &BuildBoard);
}

LevelEntry SlipSpeedEntry() {
  return {
      .levelName = "滑动速度",
      .buildTemplate = &BuildSlipSpeedTemplate,
      .teach =
          {
              .rootName = "SlipSpeedTeach",
              .picture = "art/slip_speed/teach_illustration",
              .pictureFallback = kActiveColor,
              .phases = {"左边下滑", "右边下滑", "交替得分"},
              .rules =
                  {
                      "屏幕左右各有一块滑板，亮起的一块才算数。",
                      "在亮起的滑板上快速向下滑动，得1分，亮起的一侧随即换到另一边。",
                      "在暗着的一侧滑动、向上或横着滑动都不算分。",
                      "用键盘时，A键或←键是左边下滑，D键或→键是右边下滑。",
                  },
              .ending = "限时结束时测试结束，左右交替得越快，分数越高。",
          },
  };
}
