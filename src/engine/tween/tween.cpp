/*
 * Runs a tween from its first step to its end and lets callers configure it through a handle.
 * Register gives the core to the tween manager; Advance adds up time, starts the tween once the
 * delay has passed, applies the eased fraction and hands over to Complete. Handles hold the core
 * weakly, and once it is gone or finished, settings and kills are ignored.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/tween/tween_manager.h"

namespace zv {

namespace detail {

TweenHandle Register(std::shared_ptr<TweenCore> core) {
  return TweenManager::Instance().Add(std::move(core));
}

void TweenCore::Start() {
  started = true;
  Begin();
  if (onStart) onStart();
}

void TweenCore::Advance(double dt) {
  // A tiny tolerance keeps sums of 1/60 s steps from running one frame long.
  constexpr double kEpsilon = 1e-9;
  elapsed += dt;
  if (!started) {
    if (elapsed + kEpsilon < delay) return;
    Start();
    // Begin or the onStart callback may have finished the tween, for example by killing it.
    if (finished) return;
  }
  double t = elapsed - delay;
  int cycles = std::max(loops, 1);
  // A duration of zero or less ends here even with endless loops, which also keeps the division
  // below valid. With duration 2 and 3 loops the end comes at t = 6.
  if (duration <= 0.0 || (loops >= 0 && t + kEpsilon >= duration * cycles)) {
    Complete();
    return;
  }
  double position = t / duration;
  double whole = std::floor(position);
  float fraction = static_cast<float>(position - whole);
  // Odd cycles run backwards: with duration 2 and t = 2.5, position is 1.25, whole is 1 and the
  // fraction 0.25 becomes 0.75.
  if (loopType == LoopType::Yoyo && static_cast<long long>(whole) % 2 == 1)
    fraction = 1.0f - fraction;
  Apply(Eased(fraction));
  if (onUpdate && !finished) onUpdate();
}

void TweenCore::Complete() {
  // Set before the callbacks, so a Kill from one of them returns at once and does not run onKill
  // again.
  finished = true;
  int cycles = std::max(loops, 1);
  // Two yoyo cycles end back at the start, three at the far end.
  bool endsAtStart = loopType == LoopType::Yoyo && loops > 0 && cycles % 2 == 0;
  Apply(Eased(endsAtStart ? 0.0f : 1.0f));
  if (onUpdate) onUpdate();
  if (onComplete) onComplete();
  if (onKill) onKill();
}

void TweenCore::Kill(bool complete) {
  if (finished) return;
  // With the target gone, even a completing kill applies no value and runs no callback.
  if (!complete || TargetGone()) {
    finished = true;
    if (onKill && !TargetGone()) onKill();
    return;
  }
  if (!started) Start();
  if (!finished) Complete();
}

}  // namespace detail

bool TweenHandle::active() const {
  auto c = core_.lock();
  return c && !c->finished && !c->TargetGone();
}

namespace {
template <typename F>
TweenHandle& Configure(TweenHandle& h, const std::weak_ptr<detail::TweenCore>& weak, F&& f) {
  if (auto c = weak.lock(); c && !c->finished) f(*c);
  return h;
}
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  return Configure(*this, core_, [&](detail::TweenCore& c) {
    c.ease = ease;
    c.curve = nullptr;
  });
}
TweenHandle& TweenHandle::SetEase(std::function<float(float)> curve) {
  return Configure(*this, core_, [&](detail::TweenCore& c) { c.curve = std::move(curve); });
}
TweenHandle& TweenHandle::SetDelay(double seconds) {
  return Configure(*this, core_, [&](detail::TweenCore& c) { c.delay = std::max(0.0, seconds); });
}
TweenHandle& TweenHandle::SetRealTime(bool realTime) {
  return Configure(*this, core_, [&](detail::TweenCore& c) { c.realTime = realTime; });
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  return Configure(*this, core_, [&](detail::TweenCore& c) {
    if (!c.started) c.relative = relative;
  });
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  return Configure(*this, core_, [&](detail::TweenCore& c) {
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    c.loops = loops < 0 ? -1 : std::max(loops, 1);
    c.loopType = type;
  });
}
TweenHandle& TweenHandle::SetTarget(Object* target) {
  return Configure(*this, core_, [&](detail::TweenCore& c) {
    c.target.Reset(target);
    // A handle whose target was destroyed reads as empty as one never set; this flag tells them
    // apart.
    c.hasTarget = target != nullptr;
  });
}
TweenHandle& TweenHandle::OnStart(std::function<void()> f) {
  return Configure(*this, core_, [&](detail::TweenCore& c) { c.onStart = std::move(f); });
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> f) {
  return Configure(*this, core_, [&](detail::TweenCore& c) { c.onUpdate = std::move(f); });
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
  return Configure(*this, core_, [&](detail::TweenCore& c) { c.onComplete = std::move(f); });
}
TweenHandle& TweenHandle::OnKill(std::function<void()> f) {
  return Configure(*this, core_, [&](detail::TweenCore& c) { c.onKill = std::move(f); });
}

void TweenHandle::Kill(bool complete) {
  if (auto c = core_.lock()) c->Kill(complete);
}

double TweenHandle::duration() const {
  auto c = core_.lock();
  return c ? c->duration : 0.0;
}
double TweenHandle::elapsed() const {
  auto c = core_.lock();
  return c ? c->elapsed : 0.0;
}
bool TweenHandle::realTime() const {
  auto c = core_.lock();
  return c && c->realTime;
}

}  // namespace zv
