/*
 * Turns a seeded random generator into pointer and key events, one gesture at a time. Step
 * advances the run by one frame: with no gesture going it calls Start, which rolls a kind, posts
 * the press and sets a length in frames_. Later calls count frame_ up to that length and post the
 * matching release. Every random number is drawn from rng_ through Between, so adding or
 * reordering draws changes the run a seed gives.
 */
#include "app/script_monkey.h"

#include <algorithm>
#include <functional>

#include "app/scene_probe.h"
#include "engine/input/event_system.h"
#include "engine/input/ui_raycaster.h"
#include "engine/runtime/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

namespace zv::app {

namespace {

constexpr int kPointer = EventSystem::kMousePointer;

}  // namespace

ScriptMonkey::ScriptMonkey(int events, std::uint32_t seed)
    : rng_(seed), left_(std::max(events, 0)) {}

int ScriptMonkey::Between(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng_);
}

Vec2 ScriptMonkey::ScreenSize() const {
  // The width is fixed to the reference and the height follows the output's shape: at twice the
  // reference width, scale is 2 and the pixel height is halved.
  const Vec2 px = Canvas::OutputPixels();
  const float scale = px.x > 0.0f ? px.x / Canvas::kReferenceWidth : 1.0f;
  return {Canvas::kReferenceWidth, px.y > 0.0f ? px.y / scale : 1920.0f};
}

Vec2 ScriptMonkey::PickPoint() {
  const Vec2 size = ScreenSize();
  // Seven rolls in ten (0 to 6) aim at a button; with none to aim at, the point falls back to
  // anywhere.
  if (Between(0, 9) < 7) {
    std::vector<Node*> buttons;
    WalkScene([&](Node* n) {
      auto* b = n->GetComponent<Button>();
      if (b && b->isActiveAndEnabled() && b->IsInteractable() && IsShown(*n)) buttons.push_back(n);
    });
    if (!buttons.empty()) {
      Vec2 at =
          UiRaycaster::ScreenCenter(*buttons[Between(0, static_cast<int>(buttons.size()) - 1)]);
      at.x += static_cast<float>(Between(-20, 20));
      at.y += static_cast<float>(Between(-20, 20));
      return at;
    }
  }
  return {static_cast<float>(Between(0, static_cast<int>(size.x))),
          static_cast<float>(Between(0, static_cast<int>(size.y)))};
}

void ScriptMonkey::Start() {
  // Counted at the press, so left_ can be 0 while the last gesture still runs; a pause uses up an
  // event too.
  --left_;
  frame_ = 0;
  const int roll = Between(0, 99);
  EventSystem& events = EventSystem::Instance();
  if (roll < 50) {
    gesture_ = Gesture::Tap;
    from_ = PickPoint();
    frames_ = 1;
    events.PostPointerDown(kPointer, from_);
  } else if (roll < 70) {
    gesture_ = Gesture::Drag;
    from_ = PickPoint();
    to_ = from_ +
          Vec2{static_cast<float>(Between(-700, 700)), static_cast<float>(Between(-700, 700))};
    frames_ = Between(3, 15);
    events.PostPointerDown(kPointer, from_);
  } else if (roll < 80) {
    gesture_ = Gesture::Hold;
    from_ = PickPoint();
    frames_ = Between(5, 40);
    events.PostPointerDown(kPointer, from_);
  } else if (roll < 85) {
    gesture_ = Gesture::Key;
    key_ = static_cast<Key>(Between(0, static_cast<int>(Key::Count) - 1));
    frames_ = 1;
    events.PostKey(key_, true);
  } else {
    gesture_ = Gesture::Pause;
    frames_ = Between(1, 20);
  }
}

bool ScriptMonkey::Step() {
  if (gesture_ == Gesture::None) {
    if (left_ == 0) return true;
    Start();
    return false;
  }
  ++frame_;
  EventSystem& events = EventSystem::Instance();
  if (gesture_ == Gesture::Drag) {
    // With frames_ at 4, the moves land at 0.25, 0.5, 0.75 and 1 of the way, and the release
    // shares the last point.
    const float t = std::min(1.0f, static_cast<float>(frame_) / static_cast<float>(frames_));
    const Vec2 at = from_ + (to_ - from_) * t;
    events.PostPointerMove(kPointer, at);
    if (frame_ >= frames_) {
      events.PostPointerUp(kPointer, at);
      gesture_ = Gesture::None;
    }
    return false;
  }
  if (frame_ < frames_) return false;
  if (gesture_ == Gesture::Tap || gesture_ == Gesture::Hold) events.PostPointerUp(kPointer, from_);
  if (gesture_ == Gesture::Key) events.PostKey(key_, false);
  gesture_ = Gesture::None;
  // Even the last release returns false; the following call finds left_ at 0 and reports the end.
  return false;
}

}  // namespace zv::app
