#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/input/key.h"
#include "engine/math/vec2.h"

namespace zv::app {

// The automation's monkey: a given number of random taps, drags, holds, keys and short
// pauses, aimed mostly at the buttons on screen and otherwise anywhere, so that a long run
// wanders through every screen and level. The same seed gives the same run.
class ScriptMonkey {
 public:
  ScriptMonkey(int events, std::uint32_t seed);

  // Posts this frame's input; true once every event has been sent and let go.
  bool Step();
  int eventsLeft() const { return left_; }

 private:
  enum class Gesture { None, Tap, Hold, Drag, Key, Pause };

  void Start();
  // A shown, interactable button's centre (jittered), or any point of the screen.
  Vec2 PickPoint();
  Vec2 ScreenSize() const;
  int Between(int low, int high);

  std::mt19937 rng_;
  int left_;
  Gesture gesture_ = Gesture::None;
  int frame_ = 0;
  int frames_ = 0;
  Vec2 from_{};
  Vec2 to_{};
  Key key_ = Key::Escape;
};

}  // namespace zv::app
