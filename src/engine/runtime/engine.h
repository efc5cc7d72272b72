#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/runtime/time.h"
#include "engine/scene/scene.h"

namespace zv {

// The single engine instance: the scene, the clocks and the frame loop.
//
// One frame, in this order:
//   1. onInput (window and touch events become pointer events and axes);
//   2. fixed steps of fixedDeltaTime game seconds: components' FixedUpdate, then
//      onFixedStep (physics step and trigger callbacks);
//   3. components' Start/Update;
//   4. onAfterUpdate (routines resume, tweens advance), then LateUpdate;
//   5. deferred destruction, onEndOfFrame (layout rebuild), onRender.
class Engine {
 public:
  static Engine& Instance();

  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // Runs one frame that took realDeltaSeconds of wall-clock time.
  void Frame(double realDeltaSeconds);
  // Drops the scene and every subsystem's per-scene state and starts a fresh one
  // (scene reload; tests between cases). Clocks start from zero again.
  void Reset();

  Event<> onInput;
  Event<> onFixedStep;
  Event<> onAfterUpdate;
  Event<> onEndOfFrame;
  Event<> onRender;
  // Raised by Reset before the scene is dropped, so subsystems drop what they hold.
  Event<> onReset;

 private:
  Engine();
  std::unique_ptr<Scene> scene_;
  Time time_;
  double fixedAccumulator_ = 0.0;
};

}  // namespace zv
