#include "levels/time/level_object_time.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/animation/animation_player.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "levels/kit/press_pad.h"
#include "levels/time/time_config.h"

namespace {

double Now() {
  return zv::Engine::Instance().time().time;
}

}  // namespace

std::string LevelObject_Time::FormatTime(float seconds, bool padded) {
  // Whole ten-thousandths first, so that a stop at 10.00 s never reads 9:99:99.
  const long long units = std::llround(std::max(0.0, static_cast<double>(seconds)) * 10000.0);
  const long long s = units / 10000;
  const long long c = units % 10000 / 100;
  const long long f = units % 100;
  return padded ? fmt::format("{:02}:{:02}:{:02}", s, c, f) : fmt::format("{}:{}:{}", s, c, f);
}

void LevelObject_Time::Init(std::shared_ptr<LevelItem> li) {
  LevelObject::Init(std::move(li));
}

void LevelObject_Time::GameStart() {
  LevelObject::GameStart();
  timer = 0.0f;
  elapsed_ = 0.0;
  isClick = false;
  timerClock_ = Now();
  if (zv::Text* text = timeText.get()) text->SetText(FormatTime(0.0f, true));
  if (PressPad* pad = stopButton.get()) {
    zv::Handle<LevelObject_Time> self(this);
    pad->onPress.Add([self](double when) {
      if (LevelObject_Time* level = self.get()) level->ClickAt(when);
    });
  }
}

void LevelObject_Time::OnUpdate() {
  LevelObject::OnUpdate();
  if (isClick || done) return;
  // The space bar stops it too, at the moment the key went down.
  if (zv::Input::GetKeyDown(zv::Key::Space)) {
    ClickAt(zv::Input::KeyChangeTime(zv::Key::Space));
    return;
  }
  const double now = Now();
  elapsed_ += now - timerClock_;
  timerClock_ = now;
  timer = static_cast<float>(elapsed_);
  if (zv::Text* text = timeText.get()) text->SetText(FormatTime(timer, true));
}

void LevelObject_Time::Click() {
  ClickAt(zv::EventSystem::Instance().eventTime());
}

void LevelObject_Time::ClickAt(double eventTime) {
  if (isClick || done || !start) return;
  clickAuduio.Play();
  isClick = true;
  // The timer reads up to the last frame; the press may lie within the current one.
  elapsed_ = std::max(0.0, elapsed_ + (eventTime - timerClock_));
  timerClock_ = eventTime;
  timer = static_cast<float>(elapsed_);
  if (zv::Text* text = timeText.get()) text->SetText(FormatTime(timer, false));
  if (zv::AnimationPlayer* tween = timeTweem.get()) tween->SetEnabled(true);
  // The error to the microsecond: the clock's float sums would otherwise put a stop at
  // exactly the target a hair off it, and the truncation would cost a point.
  const double error = std::round(std::fabs(elapsed_ - targetTime) * 1e6) / 1e6;
  const float value = EvaluateScoreCurve(scoreCurve, static_cast<float>(error));
  const int points = static_cast<int>(std::trunc(value));
  zv::Log::Info(fmt::format("停止计时 {:.4f} 秒，误差 {:.4f} 秒，得分 {}", timer, error, points));
  AddScore(points);
  zv::StartRoutine(this, DoneAfter(doneDelay));
}

zv::Routine LevelObject_Time::DoneAfter(double seconds) {
  co_await zv::WaitSeconds(seconds);
  Done();
}

void LevelObject_Time::Done() {
  // The clock may have ended the level during the wait; a second end would record twice.
  if (done) return;
  OnDone();
}
