/*
 * Builds the ball-tapping level's node tree and describes its tutorial card.
 * BuildClickSpeedTemplate loads the tuning and hands it to BuildLevelTemplate with BuildBoard,
 * which copies the tap count and colours into the level, loads its sounds and creates the halo,
 * the ball with its button, and the burst. The level reaches the ball and the burst through the
 * handles set here.
 */
#include "levels/click_speed/click_speed_entry.h"

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "levels/click_speed/click_speed_config.h"
#include "levels/click_speed/click_speed_particles.h"
#include "levels/click_speed/level_object_click_speed.h"
#include "levels/kit/level_shell.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_ClickSpeed;

constexpr zv::Color kBackdrop = zv::Color::FromHex(0xFFF6EC);
constexpr zv::Color kTeachColor = zv::Color::FromHex(0xEF8354);
constexpr zv::Vec2 kBallAt{0.0f, -170.0f};
constexpr float kBallSize = 230.0f;

void BuildBoard(Level& level, const ClickSpeedTuning& tuning, LevelShell& shell) {
  level.clickCount = tuning.clickCount;
  level.colors = ClickSpeedColors(tuning);
  LoadSound(level.clickAudio, "sounds/click_speed_tap");
  LoadSound(level.boomAudio, "sounds/click_speed_boom");
  if (shell.tip) shell.tip->SetText(ui_widgets::Tr("点击小球，或按空格键"));

  // A soft ring marks where the ball sits, so a burst never leaves the screen empty.
  ui_widgets::Picture(shell.root, "Halo", "art/click_speed/halo", kBallAt,
                      {kBallSize * 1.6f, kBallSize * 1.6f}, zv::Color(1.0f, 0.85f, 0.7f, 0.5f));
  zv::Image* ball = ui_widgets::Picture(shell.root, "Ball", "art/click_speed/ball", kBallAt,
                                        {kBallSize, kBallSize}, zv::Color::White());
  ball->SetRaycastTarget(true);
  auto* button = ball->node()->AddComponent<zv::Button>();
  // The ball's scale shows the taps; a press must not change it.
  button->transition = zv::Button::Transition::None;
  // The listener holds a handle instead of the reference, so a tap does nothing once the handle is
  // empty.
  zv::Handle<Level> self(&level);
  button->AddListener([self] {
    if (Level* lo = self.get()) lo->Click();
  });
  level.ball = ball;

  // The burst is a child of the shell root, not of the ball, so the ball's growing scale does not
  // enlarge the dots.
  zv::Node* burst = ui_widgets::RectChild(shell.root, "Burst", kBallAt, {kBallSize, kBallSize});
  auto* particles = burst->AddComponent<ClickSpeedParticles>();
  // Dots start within 80% of the ball's final radius: 0.5 * 230 * 3.8 is 437, times 0.8 is 349.6.
  particles->radius = 0.5f * kBallSize * Level::kBurstScale * 0.8f;
  particles->count = 48;
  level.particleSystem = particles;
}

}  // namespace

std::shared_ptr<zv::Node> BuildClickSpeedTemplate() {
  const LevelShellLook look{.rootName = "ClickSpeed", .backdrop = kBackdrop};
  return BuildLevelTemplate<Level, ClickSpeedTuning>(look, LoadClickSpeedTuning(), &BuildBoard);
}

// The rules text states the 2 points a burst gives and the space key, so it must change together
// with Click and OnUpdate.
LevelEntry ClickSpeedEntry() {
  return {
      .levelName = "点击速度",
      .buildTemplate = &BuildClickSpeedTemplate,
      .teach =
          {
              .rootName = "ClickSpeedTeach",
              .picture = "art/click_speed/teach_illustration",
              .pictureFallback = kTeachColor,
              .phases = {"狂点小球", "越点越大", "点爆得分"},
              .rules =
                  {
                      "尽可能快地点击小球，每点一下小球就变大一些。",
                      "点够次数小球就会爆开，得2分，并马上出现一个新的小球。",
                      "在电脑上也可以按空格键点击，每按一下算一次。",
                  },
              .ending = "时间耗尽时测试结束，点爆的小球越多，得分越高。",
          },
  };
}
