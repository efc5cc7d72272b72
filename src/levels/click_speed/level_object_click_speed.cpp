/*
 * Counts taps on a ball and bursts it when the count is reached. Pointer taps and the space bar
 * both go through Click, which grows the ball, scores and calls NextLevel for a fresh one;
 * GameStart makes the colours and count usable first.
 */
#include "levels/click_speed/level_object_click_speed.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "levels/click_speed/click_speed_particles.h"
#include "services/expand.h"

void LevelObject_ClickSpeed::Init(std::shared_ptr<LevelItem> item) {
  LevelObject::Init(std::move(item));
}

void LevelObject_ClickSpeed::GameStart() {
  LevelObject::GameStart();
  if (colors.empty()) {
    zv::Log::Error("点击速度没有小球颜色，使用默认颜色");
    colors.push_back(zv::Color::FromHex(0xEF8354));
  }
  // Fewer than one tap would burst a ball on no tap at all.
  if (clickCount < 1) {
    zv::Log::Errorf("点击速度的clickCount为{}，改为1", clickCount);
    clickCount = 1;
  }
  NextLevel();
}

void LevelObject_ClickSpeed::OnUpdate() {
  LevelObject::OnUpdate();
  // A held key repeats no tap: only the frame it goes down counts.
  if (zv::Input::GetKeyDown(zv::Key::Space)) Click();
}

void LevelObject_ClickSpeed::NextLevel() {
  currentCount = 0;
  color = Expand::GetRandom(colors, false);
  if (zv::Image* image = ball.get()) {
    image->node()->SetLocalScale(1.0f);
    image->SetColor(color);
  }
}

void LevelObject_ClickSpeed::Click() {
  if (done || !start) return;
  currentCount += 1;
  clickAudio.Play();
  // With clickCount 5, the third tap gives t 0.6 and scale 2.68, the fifth gives t 1 and scale
  // 3.8.
  const float t =
      std::clamp(static_cast<float>(currentCount) / static_cast<float>(clickCount), 0.0f, 1.0f);
  if (zv::Image* image = ball.get()) image->node()->SetLocalScale(1.0f + (kBurstScale - 1.0f) * t);
  if (currentCount < clickCount) return;
  AddScore(2);
  boomAudio.Play();
  if (ClickSpeedParticles* burst = particleSystem.get()) {
    burst->SetStartColor(color);
    burst->Play();
  }
  OnBurst.Raise(color);
  // Comes last, because it resets the count and replaces the colour that the burst and OnBurst
  // use.
  NextLevel();
}
