/*
 * Keeps the beat clock, matches taps to beats, scores them and moves the marks and the graph. Init
 * must give the level before StartGame, which resets the run and creates the marks and points.
 * From then on frames and taps both advance the same clock through AdvanceClock, which calls
 * ChangeBeat at the end of each interval. Offsets are kept in clickTimes in signed seconds, and
 * AddScore and UpdateLine read them from there. The last beat ends the run, and a tween on the
 * line then reports OnDone to the level.
 */
#include "levels/rhythm/rhythm_game_scene_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/level_object.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_channel.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/templates.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "engine/world/line_renderer.h"
#include "engine/world/sprite_renderer.h"
#include "levels/rhythm/level_object_rhythm.h"
#include "services/multilang_manager.h"
#include "ui/common_game_ui.h"

namespace {

// The graph: 6 units a beat across, 18 units a full interval up, clamped to +-6.
constexpr float kGraphStep = 6.0f;
// Has to match kGraphScale in rhythm_entry.cpp, or a point would lie in a band other than the one
// it scored in.
constexpr float kGraphScale = 18.0f;
constexpr float kGraphLimit = 6.0f;
// Beats after which the marks start to scroll.
constexpr int kScrollFromBeat = 4;

double Now() {
  return zv::Engine::Instance().time().time;
}

// The graph point's colour by what the tap earned: practice grey, then red to green.
zv::Color PointColor(int points, bool practice) {
  if (practice) return zv::Color::FromHex(0x9AA0B4);
  switch (points) {
    case 3:
      return zv::Color::FromHex(0x2BB673);
    case 2:
      return zv::Color::FromHex(0x8CC63F);
    case 1:
      return zv::Color::FromHex(0xF2A93B);
    default:
      return zv::Color::FromHex(0xE5484D);
  }
}

}  // namespace

// The copy takes the settings alone: clock, taps, points and level start empty, so it needs its
// own Init and StartGame.
RhythmGameSceneController::RhythmGameSceneController(const RhythmGameSceneController& other)
    : ClonableComponent(other), RhythmGameSceneSettings(other) {}

void RhythmGameSceneSettings::Remap(const zv::CloneMap& map) {
  anim = map.Remap(anim);
  linePointPrefab = map.Remap(linePointPrefab);
  targetPointPrefab = map.Remap(targetPointPrefab);
  lineRenderer = map.Remap(lineRenderer);
  lineParent = map.Remap(lineParent);
  redLine = map.Remap(redLine);
  clickTween = map.Remap(clickTween);
  cursor = map.Remap(cursor);
}

// Walks from the widest window inwards and stops at the first that misses, so the table must be
// sorted that way. With the default table x = -0.1 passes 1.0, 0.3 and 0.15, fails 0.06 and scores
// 2. The comparison is strict: exactly 0.3 scores 0.
int RhythmGameSceneController::WindowScore(const std::vector<RhythmConfig>& table, float x) {
  if (table.empty()) return 0;
  int s = table.front().score;
  for (const RhythmConfig& window : table) {
    if (!(std::fabs(x) < std::fabs(window.time))) break;
    s = window.score;
  }
  return s;
}

void RhythmGameSceneController::Init(LevelObject* level) {
  levelObject = level;
}

void RhythmGameSceneController::StartGame() {
  currentIndex = 0;
  timer = 0.0f;
  timer_ = 0.0;
  elapsed_ = 0.0;
  cuedBeat_ = 0;
  isEnd = false;
  if (configs.empty()) {
    zv::Log::Error("节奏计分表为空");
    configs.push_back({1.0f, 0});
  }
  clickTimes.assign(static_cast<std::size_t>(std::max(biteCount, 0)), kNoTap);
  for (zv::Handle<zv::Node>& point : linePoints)
    if (zv::Node* node = point.get()) zv::Scene::Destroy(node);
  linePoints.clear();
  zv::Node* pointTemplate = linePointPrefab.get();
  zv::Node* markTemplate = targetPointPrefab.get();
  if (!pointTemplate || !markTemplate) zv::Log::Error("节奏关卡缺少图表点或目标点模板");
  for (int i = 0; i < biteCount; ++i) {
    if (pointTemplate) {
      zv::Node* point = zv::Templates::Instantiate(*pointTemplate, pointTemplate->parent());
      point->SetName(fmt::format("Point{}", i));
      point->SetActive(false);
      linePoints.emplace_back(point);
    }
    if (markTemplate) {
      zv::Node* mark = zv::Templates::Instantiate(*markTemplate, markTemplate->parent());
      mark->SetName(fmt::format("Mark{}", i));
      mark->SetLocalPosition({pointDistance * static_cast<float>(i), 0.0f});
      mark->SetActive(true);
    }
  }
  // With testCount 4 and spacing 6 the line stands at x = 24, on the mark of index 4, the first
  // that AddScore counts.
  if (zv::Node* red = redLine.get())
    red->SetLocalPosition({pointDistance * static_cast<float>(testCount), red->localPosition().y});
  if (zv::LineRenderer* line = lineRenderer.get()) line->SetPoints({});
  if (zv::Node* line = lineParent.get()) lineStartX_ = line->localPosition().x;
  LevelObject* level = levelObject.get();
  CommonGameUI* hud = level ? CommonGameUI::Of(level) : nullptr;
  if (zv::Text* scoreText = hud ? hud->scoreText.get() : nullptr)
    scoreText->SetText(MutilangManager::GetMuti("红线后开始统计分数"));
  clock_ = Now();
  started_ = true;
  PlaceMarks();
}

void RhythmGameSceneController::Update() {
  if (!started_) return;
  // The space bar taps too, at the moment it went down; before the clock moves on, so the
  // tap is measured against the interval it fell in.
  if (zv::Input::GetKeyDown(zv::Key::Space)) {
    const double at = zv::Input::KeyChangeTime(zv::Key::Space);
    if (auto* level = dynamic_cast<LevelObject_Rhythm*>(levelObject.get()))
      level->ClickAt(at);
    else
      OnClickAt(at);
  }
  AdvanceClock(Now());
  CueBeatSound();
}

// Cuts a step at each interval end, so a long frame still changes every beat at its own time. With
// biteTime 0.6, timer_ 0.5 and a step of 0.25, the beat changes 0.1 into the step and the timer
// goes on at 0.15.
void RhythmGameSceneController::AdvanceClock(double to) {
  double step = to - clock_;
  if (!started_ || isEnd || step <= 0.0) {
    clock_ = std::max(clock_, to);
    return;
  }
  clock_ = to;
  while (!isEnd && timer_ + step > biteTime) {
    // The interval ends inside this step; the rest of the step runs in the next one.
    const double room = biteTime - timer_;
    step -= room;
    elapsed_ += room;
    timer_ = 0.0;
    ChangeBeat(to - step);
  }
  if (!isEnd) {
    timer_ += step;
    elapsed_ += step;
  }
  timer = static_cast<float>(timer_);
  PlaceMarks();
  // Reached once a run, since later calls return at the top; PlaceMarks then no longer sets the x
  // the tween moves. The handle covers the controller being gone when the tween completes.
  if (isEnd) {
    zv::Handle<RhythmGameSceneController> self(this);
    if (zv::Node* line = lineParent.get())
      zv::TweenLocalX(line, 1.0f, 2.0).SetEase(zv::Ease::Linear).OnComplete([self] {
        RhythmGameSceneController* controller = self.get();
        if (LevelObject* level = controller ? controller->levelObject.get() : nullptr)
          level->OnDone();
      });
  }
}

void RhythmGameSceneController::ChangeBeat(double beatTime) {
  const auto index = static_cast<std::size_t>(currentIndex);
  // A missed beat is recorded as a full interval late, a fraction of 1, which lies outside the
  // strict 1.0 window and takes the first entry's score, 0 by default.
  if (index < clickTimes.size() && clickTimes[index] == kNoTap) {
    clickTimes[index] = biteTime;
    AddScore(currentIndex);
  }
  currentIndex += 1;
  OnBeat.Raise(currentIndex, beatTime);
  // A beat not started ahead (a frame longer than the lead) starts at once, its clip
  // moved on by how late it is.
  if (cuedBeat_ < currentIndex) {
    cuedBeat_ = currentIndex;
    PlayBeatSoundFrom(kBeatLead + (clock_ - beatTime));
    OnBeatSound.Raise(currentIndex, beatTime);
  }
  // Practice beats leave AddScore before it redraws, so their points appear here, when the
  // interval closes.
  UpdateLine();
  if (currentIndex >= biteCount) {
    isEnd = true;
    doneAudio.Play();
  }
}

void RhythmGameSceneController::CueBeatSound() {
  if (!started_ || isEnd) return;
  const int next = currentIndex + 1;
  if (cuedBeat_ >= next || next > biteCount) return;
  const double due = biteTime - timer_;
  if (due > kBeatLead) return;
  cuedBeat_ = next;
  // With 0.04 seconds to go the clip starts 0.01 in, so its onset still falls on the beat.
  PlayBeatSoundFrom(kBeatLead - due);
  OnBeatSound.Raise(next, clock_ + due);
}

void RhythmGameSceneController::PlayBeatSoundFrom(double position) {
  biteAudio.Play();
  if (zv::AudioChannel* channel = biteAudio.audioSource.get())
    channel->SetTime(static_cast<float>(std::max(0.0, position)));
}

void RhythmGameSceneController::PlaceMarks() {
  // Derived from the total time rather than added up per frame. At 5 beats the head stands at 24
  // and the line has moved 6 to the left, which brings mark 5 from 30 to 24, under the head.
  const double beats = elapsed_ / biteTime;
  if (zv::Node* head = cursor.get())
    head->SetLocalPosition(
        {pointDistance * static_cast<float>(std::min(beats, 4.0)), head->localPosition().y});
  zv::Node* line = lineParent.get();
  if (!line || beats <= kScrollFromBeat) return;
  const float scrolled = pointDistance * static_cast<float>(beats - kScrollFromBeat);
  line->SetLocalPosition({lineStartX_ - scrolled, line->localPosition().y});
}

void RhythmGameSceneController::OnClick() {
  OnClickAt(zv::EventSystem::Instance().eventTime());
}

void RhythmGameSceneController::OnClickAt(double eventTime) {
  click.Play();
  if (zv::Animator* wave = anim.get()) wave->Play("音波Play", 0, 0.0f);
  if (zv::AnimationPlayer* effect = clickTween.get()) effect->SetEnabled(true);
  if (isEnd || !started_) return;
  // The beats that passed before the tap change first, so the tap meets its own interval.
  AdvanceClock(eventTime);
  if (isEnd) return;
  const auto current = static_cast<std::size_t>(currentIndex);
  // The clock may already be past the tap, so that lead is taken off: timer_ 0.10 with the clock
  // 0.03 ahead gives 0.07.
  const double offset = std::max(0.0, timer_ - std::max(0.0, clock_ - eventTime));
  if (offset < biteTime * 0.5 && current < clickTimes.size() && clickTimes[current] == kNoTap) {
    clickTimes[current] = static_cast<float>(offset);
    AddScore(currentIndex);
    return;
  }
  // Later in the interval, or with the current beat already taken, the tap counts as early for the
  // next. An offset of 0.55 at 0.6 becomes -0.05, a fraction of about -0.083, which earns 2 by
  // default.
  const std::size_t next = current + 1;
  if (static_cast<int>(next) < biteCount && clickTimes[next] == kNoTap) {
    clickTimes[next] = static_cast<float>(offset - biteTime);
    AddScore(currentIndex + 1);
  }
}

void RhythmGameSceneController::AddScore(int index) {
  if (index < testCount) return;
  if (zv::AnimationPlayer* effect = clickTween.get()) {
    effect->SetNormalizedTime(0.0f);
    effect->SetEnabled(true);
  }
  UpdateLine();
  const float x = clickTimes[static_cast<std::size_t>(index)] / biteTime;
  const int s = WindowScore(configs, x);
  if (zv::Node* point = index < static_cast<int>(linePoints.size())
                            ? linePoints[static_cast<std::size_t>(index)].get()
                            : nullptr)
    if (auto* sprite = point->GetComponent<zv::SpriteRenderer>())
      sprite->SetColor(PointColor(s, false));
  zv::Log::Info(fmt::format("第{}拍 偏差{:.3f}秒 得分{}", index, x * biteTime, s));
  OnBeatScored.Raise(index, s);
  LevelObject* level = levelObject.get();
  if (s != 0 && level) level->AddScore(s);
}

// Stops at the first beat without a value, so an early tap for the next beat is drawn only once
// the current one has its value. An offset of 0.09 at 0.6 lies 2.7 units up.
void RhythmGameSceneController::UpdateLine() {
  std::vector<zv::Vec2> points;
  for (std::size_t k = 0; k < clickTimes.size() && clickTimes[k] != kNoTap; ++k) {
    const float y = std::clamp(clickTimes[k] * kGraphScale / biteTime, -kGraphLimit, kGraphLimit);
    const zv::Vec2 p{kGraphStep * static_cast<float>(k), y};
    points.push_back(p);
    if (zv::Node* point = k < linePoints.size() ? linePoints[k].get() : nullptr) {
      point->SetActive(true);
      point->SetLocalPosition(p);
      if (static_cast<int>(k) < testCount)
        if (auto* sprite = point->GetComponent<zv::SpriteRenderer>())
          sprite->SetColor(PointColor(0, true));
    }
  }
  if (zv::LineRenderer* line = lineRenderer.get()) line->SetPoints(std::move(points));
}

// The time scale is the engine's, so this halts game time outside the level too.
void RhythmGameSceneController::GameOver() {
  zv::Engine::Instance().SetTimeScale(0.0);
}
