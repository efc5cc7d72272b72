/*
 * Moves a normalized time between 0 and 1 and poses the switched-on entries at it. Update feeds
 * the frame's time to Step, which advances, wraps at an end, samples and then calls Arrive to
 * raise the event. Under Clamp, atArrivedEnd_ keeps a player resting at an end from raising again
 * until it is moved, turned round or played anew.
 */
#include "engine/animation/animation_player.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/engine.h"

namespace zv {

AnimationPlayer::AnimationPlayer(const AnimationPlayer& other)
    : ClonableComponent(other), AnimationPlayerSettings(other) {
  // Listeners belong to the original's owners; the copy's owners add their own.
  for (auto& a : other.animations_)
    if (auto c = a->Clone()) animations_.push_back(std::move(c));
}

// A cloned entry may still point at the original's target until this has run.
void AnimationPlayer::RemapReferences(const CloneMap& map) {
  ClonableComponent::RemapReferences(map);
  for (auto& a : animations_) a->RemapReferences(map);
}

void AnimationPlayer::SetDirection(PlayDirection direction) {
  if (direction_ == direction) return;
  direction_ = direction;
  atArrivedEnd_ = false;
}

void AnimationPlayer::ReverseDirection() {
  SetDirection(direction_ == PlayDirection::Forward ? PlayDirection::Back : PlayDirection::Forward);
}

void AnimationPlayer::SetNormalizedTime(float t) {
  normalizedTime_ = std::clamp(std::isfinite(t) ? static_cast<double>(t) : 0.0, 0.0, 1.0);
  atArrivedEnd_ = false;
  Sample();
}

void AnimationPlayer::Play(PlayDirection direction) {
  SetDirection(direction);
  // Playing again while already enabled counts as a new run, so a player resting at its end
  // arrives and raises once more.
  if (enabled()) atArrivedEnd_ = false;
  SetEnabled(true);
}

void AnimationPlayer::Restart() {
  SetDirection(PlayDirection::Forward);
  SetNormalizedTime(0.0f);
  SetEnabled(true);
}

void AnimationPlayer::Rewind() {
  SetNormalizedTime(direction_ == PlayDirection::Forward ? 0.0f : 1.0f);
}

void AnimationPlayer::SetAllAnimationsEnabled(bool enabled) {
  for (auto& a : animations_) a->enabled = enabled;
}

void AnimationPlayer::Sample() {
  // The size is read again on each pass because an entry's callback may add entries while
  // sampling, which would break iterators.
  for (std::size_t i = 0; i < animations_.size(); ++i)
    if (animations_[i]->enabled) animations_[i]->Sample(normalizedTime());
}

void AnimationPlayer::OnEnable() {
  atArrivedEnd_ = false;
}

void AnimationPlayer::Update() {
  const Time& t = Engine::Instance().time();
  Step(realTime_ ? t.unscaledDeltaTime : t.deltaTime);
}

void AnimationPlayer::Step(double dt) {
  bool forward = direction_ == PlayDirection::Forward;
  double delta = duration_ > 0.0f ? dt / duration_ : 2.0;  // no duration: straight to the end
  double next = normalizedTime_ + (forward ? delta : -delta);
  // Summed steps can stop a hair short of the end; the margin still counts that as arriving.
  constexpr double kEpsilon = 1e-9;
  bool passed = forward ? next + kEpsilon >= 1.0 : next - kEpsilon <= 0.0;
  if (!passed) {
    normalizedTime_ = next;
    atArrivedEnd_ = false;
    Sample();
    return;
  }
  // The part beyond the end, with whole laps dropped. Going forward to 1.25 leaves 0.25: Clamp
  // rests at 1, Loop continues at 0.25, PingPong turns back from 0.75. Several laps in one step
  // raise a single event.
  double over = std::fmod(std::max(0.0, forward ? next - 1.0 : -next), 1.0);
  switch (wrap_) {
    case WrapMode::Clamp:
      normalizedTime_ = forward ? 1.0 : 0.0;
      break;
    case WrapMode::Loop:
      normalizedTime_ = forward ? over : 1.0 - over;
      break;
    case WrapMode::PingPong:
      normalizedTime_ = forward ? 1.0 - over : over;
      direction_ = forward ? PlayDirection::Back : PlayDirection::Forward;
      break;
  }
  Sample();
  // Passes the direction of travel, since PingPong has already flipped direction_.
  Arrive(forward);
}

void AnimationPlayer::Arrive(bool forward) {
  if (wrap_ == WrapMode::Clamp) {
    if (atArrivedEnd_) return;
    atArrivedEnd_ = true;
  }
  // Switched off before the event is raised, so a listener that calls Play or Restart is not
  // stopped again afterwards.
  if (arrivedAction_ == ArrivedAction::StopOnArrival && wrap_ == WrapMode::Clamp) SetEnabled(false);
  if (forward)
    onForwardArrived.Raise();
  else
    onBackArrived.Raise();
}

}  // namespace zv
