#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace zv {

// A clip: a length in seconds and a function that poses the animator's subtree at a
// normalized time in [0, 1]. The pose function gets the animator's node, so a clip
// finds its nodes by path and keeps working on a cloned subtree.
struct AnimationClip {
  std::string name;
  float length = 1.0f;
  bool loop = false;
  std::function<void(Node& root, float normalizedTime)> pose;
};

// Named states, each playing one clip, with boolean parameters that switch states.
// The first state added is the default one, entered when the animator first runs.
class Animator : public ClonableComponent<Animator> {
 public:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
  };
  // Goes from `from` to `to` when the bool parameter equals value; with an empty
  // parameter, when a non-looping `from` reaches its end. "" as from: any state.
  struct Transition {
    std::string from;
    std::string to;
    std::string parameter;
    bool value = true;
  };

  void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  void AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }
  bool HasState(std::string_view name) const { return FindState(name) != nullptr; }
  const std::vector<State>& states() const { return states_; }

  // Plays a state from a normalized time (layer 0 is the only layer).
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  const std::string& currentState() const { return current_; }
  float normalizedTime() const { return normalizedTime_; }
  bool IsPlaying(std::string_view state) const { return current_ == state; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Length in seconds of the clip with that name (0 and an error line when unknown).
  float ClipLength(std::string_view clipName) const;

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  bool realTime() const { return realTime_; }
  void SetRealTime(bool realTime) { realTime_ = realTime; }

  // Advances the current state by dt seconds and poses it (the frame loop calls it).
  void Step(double dt);

 protected:
  void Start() override;
  void Update() override;

 private:
  const State* FindState(std::string_view name) const;
  void Enter(const State& state, float normalizedTime);
  void Pose();
  bool FollowTransitions(bool reachedEnd);

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, bool, std::less<>> bools_;
  std::string current_;
  float normalizedTime_ = 0.0f;
  float speed_ = 1.0f;
  bool realTime_ = false;
};

}  // namespace zv
