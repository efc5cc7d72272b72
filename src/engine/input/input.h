#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/key.h"
#include "engine/math/vec2.h"

namespace zv {

// Something that feeds a named 2D axis: a touch stick or a touch pad.
class AxisSource {
 public:
  virtual ~AxisSource() = default;
  // The axis name it feeds (read on every lookup, so it may change while registered).
  virtual const std::string& AxisName() const = 0;
  virtual Vec2 ReadAxis() const = 0;
  // Called at the start of every frame's input phase, before pointer events arrive
  // (touch pads forget last frame's movement here).
  virtual void BeginInputFrame() {}
};

// Keyboard state and the named virtual axes. Raw key presses reach it through the
// event system, in the frame's input phase.
class Input {
 public:
  // The value of a named axis: a scripted override if one is set, else the newest
  // enabled source registered under the name, else (0, 0).
  static Vec2 GetAxis(std::string_view name);
  static bool HasAxis(std::string_view name);

  static bool GetKey(Key key);
  // True in the frame the key went down.
  static bool GetKeyDown(Key key);
  // Takes back this frame's press of a key that the UI used up (the focus navigator), so
  // that code reading keys later in the frame does not act on it a second time.
  static void ConsumeKeyDown(Key key);
  // The game time at which the key last went down or up (auto-repeat does not count);
  // 0 before its first press.
  static double KeyChangeTime(Key key);
  // Arrow keys and WASD as a direction of length at most 1.
  static Vec2 KeyboardStick();

  // Raised when Escape (the back button) goes down; screens close on it. Subscriptions
  // belong to the scene: an engine reset drops them.
  static Event<>& onBack();

  static void RegisterAxis(AxisSource* source);
  static void UnregisterAxis(AxisSource* source);
  // Holds an axis at a value until cleared (automation drives sticks and pads this way).
  static void SetAxisOverride(std::string name, Vec2 value);
  static void ClearAxisOverride(std::string_view name);

  // ---- called by the event system ----
  static void BeginFrame();
  // when: the game time the change happened (kept for KeyChangeTime).
  static void SetKeyState(Key key, bool down, double when = 0.0);
  // Forgets keys, overrides, the frame's presses and the back subscribers (engine reset).
  static void Reset();

 private:
  struct Override {
    std::string name;
    Vec2 value;
  };
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  static inline std::array<bool, kKeys> held_{};
  static inline std::array<bool, kKeys> pressedThisFrame_{};
  static inline std::array<double, kKeys> changeTime_{};
  // Never destroyed: sticks and pads of a scene torn down at exit still unregister.
  static inline std::vector<AxisSource*>& axes_ = *new std::vector<AxisSource*>();
  static inline std::vector<Override>& overrides_ = *new std::vector<Override>();
};

}  // namespace zv
