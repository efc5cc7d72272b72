/*
 * Runs a small state machine in which each state poses the node's subtree from one clip. Start, or
 * the first Step, enters the first state added. Step tries the transitions, then advances and
 * poses the current clip, and tries them again if a non-looping clip has ended. Play and
 * transitions both go through Enter, which poses at once. The current state is kept by name and
 * looked up on use, so it stays valid when states_ grows.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace zv {

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  states_.push_back({std::move(name), std::move(clip), speed});
}

const Animator::State* Animator::FindState(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  // A wrong layer is only logged; the state still plays.
  if (layer != 0)
    Log::Errorf("animator of '{}' has only layer 0, not {}", node() ? node()->name() : "", layer);
  const State* s = FindState(state);
  if (!s) {
    Log::Errorf("animator of '{}' has no state '{}'", node() ? node()->name() : "", state);
    return;
  }
  Enter(*s, normalizedTime);
}

void Animator::Enter(const State& state, float normalizedTime) {
  current_ = state.name;
  normalizedTime_ = std::clamp(std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0.0f, 1.0f);
  Pose();
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::ClipLength(std::string_view clipName) const {
  for (auto& s : states_)
    if (s.clip && s.clip->name == clipName) return s.clip->length;
  Log::Errorf("animator of '{}' has no clip '{}'", node() ? node()->name() : "", clipName);
  return 0.0f;
}

void Animator::Start() {
  if (current_.empty() && !states_.empty()) Enter(states_.front(), 0.0f);
}

void Animator::Update() {
  const Time& t = Engine::Instance().time();
  Step(realTime_ ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Step(double dt) {
  if (current_.empty() && !states_.empty()) Enter(states_.front(), 0.0f);
  const State* s = FindState(current_);
  if (!s) return;
  // A transition uses up the whole step: the new state is posed at 0 and dt is not applied to it.
  if (FollowTransitions(false)) return;
  float length = s->clip ? s->clip->length : 0.0f;
  bool loop = s->clip && s->clip->loop;
  // With length 2, both speeds 1 and dt 0.5 this is 0.25. A state without a clip or length ends in
  // one step, so its end transitions can fire.
  double advance = length > 0.0f ? dt * speed_ * s->speed / length : 1.0;
  double next = normalizedTime_ + advance;
  bool reachedEnd = false;
  if (loop) {
    // Taking the floor also wraps backward play: -0.25 becomes 0.75.
    next -= std::floor(next);
  } else if (next >= 1.0) {
    next = 1.0;
    reachedEnd = true;
  }
  normalizedTime_ = static_cast<float>(std::max(0.0, next));
  Pose();
  if (reachedEnd) FollowTransitions(true);
}

bool Animator::FollowTransitions(bool reachedEnd) {
  for (auto& tr : transitions_) {
    if (!tr.from.empty() && tr.from != current_) continue;
    // Without this, a parameter that stays set would restart the state on every step.
    if (tr.to == current_) continue;
    // A parameter never set reads as false, so a transition waiting for false can fire at once.
    bool fire = tr.parameter.empty() ? reachedEnd : GetBool(tr.parameter) == tr.value;
    if (!fire) continue;
    // Transitions are tried in the order added, and one whose target is unknown is passed over for
    // the next.
    if (const State* target = FindState(tr.to)) {
      Enter(*target, 0.0f);
      return true;
    }
  }
  return false;
}

void Animator::Pose() {
  const State* s = FindState(current_);
  if (s && s->clip && s->clip->pose && node()) s->clip->pose(*node(), normalizedTime_);
}

}  // namespace zv
