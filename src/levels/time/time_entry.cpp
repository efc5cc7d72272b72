/*
 * Assembles the stopwatch level and describes it to the level registry. BuildTimeTemplate loads
 * the tuning and passes it with BuildBoard to the shared level builder. BuildBoard copies the
 * tuning into the level, lays out the watch and the stop button, and leaves handles to the digits,
 * the stop effect and the press pad in the level. LevelObject_Time then works through those
 * handles alone, so a widget that is not stored there stays still during play.
 */
#include "levels/time/time_entry.h"

#include <string>

#include "engine/animation/animation_player.h"
#include "engine/math/color.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "levels/kit/level_shell.h"
#include "levels/kit/press_pad.h"
#include "levels/time/level_object_time.h"
#include "levels/time/time_config.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_Time;

constexpr zv::Color kBackdrop = zv::Color::FromHex(0xFFF1E0);
constexpr zv::Color kCaseColor = zv::Color::FromHex(0xF2994A);
constexpr zv::Color kDigitColor = zv::Color::FromHex(0x2B2D42);
constexpr zv::Color kStoppedColor = zv::Color::FromHex(0xD9480F);
constexpr zv::Color kButtonColor = zv::Color::FromHex(0xE4572E);

constexpr zv::Vec2 kWatchAt{0.0f, -20.0f};
constexpr zv::Vec2 kWatchSize{700.0f, 800.0f};
// The face's centre in the stopwatch picture, from the picture's centre.
constexpr zv::Vec2 kFaceOffset{0.0f, -55.0f};
// Measured about their centres, the watch ends at -20 - 400 = -420 and the button starts at -640 +
// 130 = -510, which leaves 90 units between them.
constexpr zv::Vec2 kStopAt{0.0f, -640.0f};
constexpr float kStopSize = 260.0f;

zv::Image* Art(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
               zv::Vec2 size, zv::Color fallback, zv::Shape shape) {
  return ui_widgets::Picture(parent, std::move(name), std::string("art/time/") + sprite, position,
                             size, fallback, shape);
}

// The stop effect: the display jumps up and settles while its digits turn red.
void AddStopEffect(zv::Node* display, zv::Text* digits, Level& level) {
  auto* player = display->AddComponent<zv::AnimationPlayer>();
  player->SetDuration(0.45f);
  auto* pop = player->AddAnimation<zv::LocalScaleAnimation>(display, zv::Vec2{1.18f, 1.18f},
                                                            zv::Vec2{1.0f, 1.0f});
  // OutBack runs past its end value before settling, so the display shrinks from 1.18 to a little
  // under 1 and comes back.
  pop->ease = zv::Ease::OutBack;
  auto* tint = player->AddAnimation<zv::ColorAnimation>(digits, kDigitColor, kStoppedColor);
  tint->maxNormalizedTime = 0.4f;
  // Off until the stop: ClickAt enables the player, and that is what starts the effect.
  player->SetEnabled(false);
  level.timeTweem = player;
}

void BuildBoard(Level& level, const TimeConfig& tuning, LevelShell& shell) {
  using namespace ui_widgets;
  level.targetTime = tuning.targetTime;
  level.doneDelay = tuning.doneDelay;
  level.scoreCurve = tuning.scoreCurve;
  LoadSound(level.clickAuduio, "sounds/time_stop");
  if (shell.tip) shell.tip->SetText(Tr("在正好10秒时按下停止"));

  zv::Node* watch =
      Art(shell.root, "Stopwatch", "stopwatch", kWatchAt, kWatchSize, kCaseColor, zv::Shape::Circle)
          ->node();
  zv::Node* display = RectChild(watch, "Display", kFaceOffset, {520.0f, 200.0f});
  // Shows 00:00:00, the same text GameStart writes, so the display doesn't change when the level
  // starts.
  zv::Text* digits = Label(display, "TimeText", Level::FormatTime(0.0f, true), 118, {0.0f, 0.0f},
                           {520.0f, 200.0f}, kDigitColor);
  level.timeText = digits;
  Label(watch, "Unit", Tr("秒 : 百分秒 : 万分秒"), 34, kFaceOffset + zv::Vec2{0.0f, -120.0f},
        {520.0f, 60.0f}, kCalm);
  AddStopEffect(display, digits, level);

  zv::Image* stop = Art(shell.root, "Stop", "stop_button", kStopAt, {kStopSize, kStopSize},
                        kButtonColor, zv::Shape::Circle);
  stop->SetRaycastTarget(true);
  zv::Node* stopNode = stop->node();
  stopNode->AddComponent<zv::Button>();
  // The level listens to this pad and not to the Button beside it, because the pad passes on the
  // time of the press, from which ClickAt works out the elapsed time.
  level.stopButton = stopNode->AddComponent<PressPad>();
  Label(stopNode, "Text", Tr("停止"), 64, {0.0f, 0.0f}, {kStopSize, 100.0f}, zv::Color::White());
}

}  // namespace

std::shared_ptr<zv::Node> BuildTimeTemplate() {
  const LevelShellLook look{.rootName = "Time", .backdrop = kBackdrop};
  // The values BuildBoard receives have already been through the tuning's repair, so it copies
  // them without checks of its own.
  return BuildLevelTemplate<Level, TimeConfig>(look, LoadTimeConfig(), &BuildBoard);
}

LevelEntry TimeEntry() {
  // The entry holds the builder's address, so registering the level neither reads the tuning nor
  // creates nodes.
  return {
      .levelName = "时间精准",
      .buildTemplate = &BuildTimeTemplate,
      .teach =
          {
              .rootName = "TimeTeach",
              .picture = "art/time/teach_illustration",
              .pictureFallback = kBackdrop,
              .phases = {"秒表走动", "心中计时", "按下停止"},
              .rules =
                  {
                      "测试开始后秒表立刻走动，目标是正好10秒。",
                      "在你认为到达10秒的一瞬间按下「停止」，也可以按空格键。",
                      "只能按一次：误差越小得分越高，正好10秒得100分，误差1秒以上不得分。",
                  },
              .ending = "按下的那一刻就被记下，精确到毫秒，与画面帧率无关。",
          },
  };
}
