#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/tween_animation.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace zv {

enum class PlayDirection { Forward, Back };
// What happens past an end: stay there, jump back to the other end, or turn round.
enum class WrapMode { Clamp, Loop, PingPong };
// Whether a clamped player switches itself off when it arrives at an end.
enum class ArrivedAction { StopOnArrival, KeepPlaying };

// What a copy of an animation player takes over besides its entries: its timeline,
// behind the accessors.
struct AnimationPlayerSettings {
  bool operator==(const AnimationPlayerSettings&) const = default;

 protected:
  float duration_ = 1.0f;
  bool realTime_ = false;
  WrapMode wrap_ = WrapMode::Clamp;
  ArrivedAction arrivedAction_ = ArrivedAction::StopOnArrival;
  PlayDirection direction_ = PlayDirection::Forward;
  double normalizedTime_ = 0.0;  // double: 1/60 s steps must sum to exactly one play
};

// Plays an authored list of tween animations over one duration. Enabling the component
// plays it from its current normalized time in its current direction; each arrival at
// the end going forward raises onForwardArrived, each arrival at the start going back
// raises onBackArrived, once per arrival.
class AnimationPlayer : public ClonableComponent<AnimationPlayer>, public AnimationPlayerSettings {
 public:
  using Settings = AnimationPlayerSettings;

  AnimationPlayer() = default;
  AnimationPlayer(const AnimationPlayer& other);

  float duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  bool realTime() const { return realTime_; }
  void SetRealTime(bool realTime) { realTime_ = realTime; }
  WrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode mode) { wrap_ = mode; }
  ArrivedAction arrivedAction() const { return arrivedAction_; }
  void SetArrivedAction(ArrivedAction action) { arrivedAction_ = action; }
  PlayDirection direction() const { return direction_; }
  void SetDirection(PlayDirection direction);
  void ReverseDirection();

  float normalizedTime() const { return static_cast<float>(normalizedTime_); }
  // Moves to a point of the timeline and poses the targets there.
  void SetNormalizedTime(float t);

  // Sets the direction and enables the player (it runs from where it is).
  void Play(PlayDirection direction);
  void PlayForward() { Play(PlayDirection::Forward); }
  void PlayBack() { Play(PlayDirection::Back); }
  // Rewinds to 0 (forward) and plays.
  void Restart();
  // Moves to the end this direction starts from (0 forward, 1 back) without playing.
  void Rewind();
  void Stop() { SetEnabled(false); }
  bool playing() const { return isActiveAndEnabled(); }

  template <typename A, typename... Args>
  A* AddAnimation(Args&&... args) {
    auto a = std::make_unique<A>(std::forward<Args>(args)...);
    A* raw = a.get();
    animations_.push_back(std::move(a));
    return raw;
  }
  std::size_t animationCount() const { return animations_.size(); }
  TweenAnimation* animation(std::size_t index) const {
    return index < animations_.size() ? animations_[index].get() : nullptr;
  }
  // The first entry of type A, or nullptr.
  template <typename A>
  A* GetAnimation() const {
    for (auto& a : animations_)
      if (auto* t = dynamic_cast<A*>(a.get())) return t;
    return nullptr;
  }
  // Switches every entry on or off.
  void SetAllAnimationsEnabled(bool enabled);

  // Poses every switched-on entry at the current normalized time.
  void Sample();
  // Moves the timeline by dt seconds (the frame loop calls it while playing).
  void Step(double dt);

  void RemapReferences(const CloneMap& map) override;

  Event<> onForwardArrived;
  Event<> onBackArrived;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Arrive(bool forward);

  std::vector<std::unique_ptr<TweenAnimation>> animations_;
  // Set while resting at the end it arrived at, so one arrival raises one event.
  bool atArrivedEnd_ = false;
};

}  // namespace zv
