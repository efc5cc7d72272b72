#pragma once

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/key.h"
#include "engine/input/pointer_event_data.h"
#include "engine/input/pointer_handlers.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"

namespace zv {

// Turns raw pointer and key input into handler calls. Window events (SDL) and synthetic
// calls (automation, tests) are posted the same way and wait in one queue for the next
// frame's input phase, where they are handled in the order they came.
class EventSystem {
 public:
  static constexpr int kMousePointer = 0;

  static EventSystem& Instance();

  // ---- raw input (screen points in design units) ----
  // age: real seconds the input happened before the clock reading of the frame that
  // handles it (the window's event timestamp; 0 for input at the frame itself).
  void PostPointerDown(int pointerId, Vec2 screen, double age = 0.0);
  void PostPointerMove(int pointerId, Vec2 screen);
  void PostPointerUp(int pointerId, Vec2 screen, double age = 0.0);
  // The pointer went away without a release (focus lost): ends drags, no click.
  void PostPointerCancel(int pointerId);
  void PostKey(Key key, bool down, double age = 0.0);
  // Input stamped with the game time it happens at, posted ahead of it (automation that
  // presses on a beat): it waits, with whatever is posted after it, for the first frame
  // whose step reaches that time, and is handled as having happened then, as a window's
  // input is by its timestamp. A time already past counts from the frame's step start.
  void PostPointerDownAt(int pointerId, Vec2 screen, double gameTime);
  void PostPointerUpAt(int pointerId, Vec2 screen, double gameTime);
  void PostKeyAt(Key key, bool down, double gameTime);
  // Whether posted input still waits to be handled (stamped input not yet due included).
  bool inputWaiting() const { return !queue_.empty(); }

  // The game time at which the input being handled happened, within the current frame's
  // step; outside input handling, the frame's game time. Tests of timing read this rather
  // than the frame's time, which is late by up to a frame.
  double eventTime() const;

  // The real clock reading (steady seconds) of the frame that handles the input posted
  // with ages, set by the window loop; the press log reports presses on that clock.
  void SetInputClock(double seconds) { inputClock_ = seconds; }

  // Handles everything posted so far. The engine's input phase calls this.
  void Process();
  // Drops every pointer and the queue (engine reset).
  void Reset();

  // Raised at the end of every input phase, once this frame's keys and pointers are in:
  // keyboard navigation reads the keys here, before components update.
  Event<> onInputHandled;

  // Movement from the press, in design units, before a press becomes a drag.
  float dragThreshold = 10.0f;

  bool IsPointerDown(int pointerId) const;
  std::optional<Vec2> PointerPosition(int pointerId) const;
  std::size_t pressedPointerCount() const;
  // The topmost node that takes pointers under a screen point, or nullptr.
  Node* RaycastTopmost(Vec2 screen) const;

  // Nearest node from start upwards with a live, accepting handler of type T.
  template <typename T>
  static Node* FindHandlerNode(Node* start) {
    for (Node* n = start; n; n = n->parent())
      if (!HandlersOn<T>(n).empty()) return n;
    return nullptr;
  }
  // The accepting, active handlers of type T on exactly this node.
  template <typename T>
  static std::vector<T*> HandlersOn(Node* node) {
    std::vector<T*> out;
    if (!node || !node->activeInHierarchy()) return out;
    for (auto& c : node->components()) {
      if (!c->alive() || !c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<T*>(c.get()); h && h->AcceptsPointer()) out.push_back(h);
    }
    return out;
  }

 private:
  EventSystem();

  enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp };
  struct Raw {
    Kind kind;
    int pointerId = 0;
    Vec2 position{};
    Key key = Key::Escape;
    double age = 0.0;
    // The game time of stamped input; its age is worked out in the frame that handles it.
    std::optional<double> at;
  };
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
    bool movePending = false;
    Vec2 pendingPosition{};
  };

  Pointer& PointerFor(int id);
  const Pointer* FindPointer(int id) const;
  void HandleDown(Pointer& p, Vec2 screen);
  void FlushMove(Pointer& p);
  void HandleUp(Pointer& p, Vec2 screen, bool cancelled);
  void LogPress(const Raw& r) const;

  // Game seconds before the frame's time of the input being handled.
  double eventLead_ = 0.0;
  std::optional<double> inputClock_;
  std::vector<Raw> queue_;
  std::vector<Pointer> pointers_;
};

}  // namespace zv
