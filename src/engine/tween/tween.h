#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/object.h"
#include "engine/tween/ease.h"

namespace zv {

// What a looping tween does at the end of each cycle.
enum class LoopType { Restart, Yoyo };

// ---- interpolation of tweened values ----
// A type can be tweened when TweenLerp is defined for it; types with + and - can also be
// tweened relatively (SetRelative) and blended (several tweens adding to one value).
inline float TweenLerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline double TweenLerp(double a, double b, float t) {
  return a + (b - a) * t;
}
inline int TweenLerp(int a, int b, float t) {
  return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * t));
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) {
  return Vec2::Lerp(a, b, t);
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
  return Color::Lerp(a, b, t);
}

template <typename T>
concept Additive = requires(T a, T b) {
  { a + b } -> std::convertible_to<T>;
  { a - b } -> std::convertible_to<T>;
};

class TweenHandle;

namespace detail {

// The type-independent part of a tween: timing, ease, loops, target and callbacks.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings (read when the tween starts, after its delay).
  double duration = 0.0;
  double delay = 0.0;
  Ease ease = kDefaultEase;
  std::function<float(float)> curve;  // replaces ease when set
  bool realTime = false;
  bool relative = false;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Handle<Object> target;
  bool hasTarget = false;
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  // State.
  double elapsed = 0.0;
  bool started = false;
  bool finished = false;
  std::uint64_t bornFrame = 0;

  float Eased(float fraction) const { return curve ? curve(fraction) : Evaluate(ease, fraction); }
  bool TargetGone() const { return hasTarget && !target.get(); }
  // Advances by dt seconds of the tween's clock.
  void Advance(double dt);
  // Ends the tween: at its end value with callbacks (complete), or where it is.
  void Kill(bool complete);

 protected:
  // Captures the start value (relative tweens compute their end here).
  virtual void Begin() = 0;
  // Sets the value at an eased fraction of the way (0 start, 1 end).
  virtual void Apply(float eased) = 0;

 private:
  void Start();
  void Complete();
};

template <typename T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T to, bool blend)
      : getter_(std::move(getter)), setter_(std::move(setter)), to_(to), blend_(blend) {}

  // Rewrites an absolute end value once the start is known (e.g. the short way round).
  void SetEndRule(std::function<T(T from, T to)> rule) { endRule_ = std::move(rule); }

  void SetFrom(T from, bool applyNow) {
    from_ = from;
    hasFrom_ = true;
    if (applyNow && setter_) setter_(from);
  }

 protected:
  void Begin() override {
    if (!hasFrom_) from_ = getter_ ? getter_() : T{};
    end_ = to_;
    if constexpr (Additive<T>) {
      if (relative && !blend_) end_ = from_ + to_;
    }
    if (endRule_ && !relative && !blend_) end_ = endRule_(from_, to_);
    applied_ = T{};
  }
  void Apply(float eased) override {
    if (!setter_) return;
    if constexpr (Additive<T>) {
      if (blend_) {
        // Adds this tween's change since the last step, so other tweens of the same
        // value keep their share.
        T now = TweenLerp(T{}, to_, eased);
        T current = getter_ ? getter_() : T{};
        setter_(current + (now - applied_));
        applied_ = now;
        return;
      }
    }
    setter_(TweenLerp(from_, end_, eased));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  std::function<T(T, T)> endRule_;
  T to_;
  T from_{};
  T end_{};
  T applied_{};
  bool hasFrom_ = false;
  bool blend_ = false;
};

TweenHandle Register(std::shared_ptr<TweenCore> core);

}  // namespace detail

// A weak reference to a tween; configure it right after creating it (before the next
// frame): the tween starts in the frame after it was made.
//
//   zv::TweenLocalX(node, 99, 0.5).SetEase(zv::Ease::Linear).OnComplete([] { ... });
class TweenHandle {
 public:
  TweenHandle() = default;

  // True until the tween completes or is killed (also by its target's destruction).
  bool active() const;
  bool done() const { return !active(); }
  explicit operator bool() const { return active(); }

  TweenHandle& SetEase(Ease ease);
  // An ease curve of its own (for authored curves); maps [0, 1] to the eased fraction.
  TweenHandle& SetEase(std::function<float(float)> curve);
  TweenHandle& SetDelay(double seconds);
  // Real time ignores the game time scale; game time (the default) stops at scale 0.
  TweenHandle& SetRealTime(bool realTime = true);
  // The end value is start + the given value.
  TweenHandle& SetRelative(bool relative = true);
  // loops: number of cycles, -1 forever. Yoyo cycles alternate direction.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Links the tween to an object: its destruction kills the tween without callbacks,
  // and KillTweens(object) finds it.
  TweenHandle& SetTarget(Object* target);
  TweenHandle& OnStart(std::function<void()> f);
  TweenHandle& OnUpdate(std::function<void()> f);
  TweenHandle& OnComplete(std::function<void()> f);
  // Called once whenever the tween ends (completed or killed, not when its target died).
  TweenHandle& OnKill(std::function<void()> f);
  // Starts from this value instead of the current one (set at once when applyNow).
  template <typename T>
  TweenHandle& From(T value, bool applyNow = true) {
    if (auto c = core_.lock())
      if (auto* v = dynamic_cast<detail::ValueTween<T>*>(c.get()); v && !c->started)
        v->SetFrom(value, applyNow);
    return *this;
  }

  // Stops the tween; with complete, it first jumps to its end and runs OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  double duration() const;
  // Seconds since the tween began to count (delay included).
  double elapsed() const;
  bool realTime() const;

 private:
  friend class TweenManager;
  explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  std::weak_ptr<detail::TweenCore> core_;
};

// A tween of any value read by getter and written by setter, to `to` over `duration`
// seconds. The start value is read when the tween starts.
template <typename T>
TweenHandle TweenTo(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T to, double duration) {
  auto core =
      std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), to, false);
  core->duration = duration;
  return detail::Register(std::move(core));
}

// A plain value from → to, handed to onValue at every step.
template <typename T>
TweenHandle TweenFromTo(T from, T to, double duration,
                        std::type_identity_t<std::function<void(T)>> onValue) {
  auto core = std::make_shared<detail::ValueTween<T>>(nullptr, std::move(onValue), to, false);
  core->duration = duration;
  core->SetFrom(from, false);
  return detail::Register(std::move(core));
}

// Adds `by` to the value over the duration; several such tweens of one value add up.
template <Additive T>
TweenHandle TweenBlendBy(std::type_identity_t<std::function<T()>> getter,
                         std::type_identity_t<std::function<void(T)>> setter, T by,
                         double duration) {
  auto core =
      std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), by, true);
  core->duration = duration;
  return detail::Register(std::move(core));
}

// Kills every tween linked to target; returns how many.
int KillTweens(const Object* target, bool complete = false);
// Tweens still running (completed and killed ones are not counted).
int ActiveTweenCount();

}  // namespace zv
