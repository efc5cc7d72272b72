#pragma once

#include <functional>
#include <memory>
#include <vector>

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
//   4. routines resume, tweens advance, then onAfterUpdate, then LateUpdate;
//   5. deferred destruction (delayed ones that are due too), a deferred reset,
//      onEndOfFrame (layout rebuild), onRender.
class Engine {
 public:
  static Engine& Instance();

  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // Runs one frame that took realDeltaSeconds of wall-clock time.
  void Frame(double realDeltaSeconds);
  bool inFrame() const { return inFrame_; }

  // The game time scale; negative or non-finite values count as 0 (frozen).
  void SetTimeScale(double scale);
  double timeScale() const { return time_.timeScale; }
  // Frames per second the window loop aims for (0 or less: as fast as it can).
  void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }

  // Drops the scene, every routine and tween and every subsystem's per-scene state and
  // starts a fresh scene (scene reload; tests between cases). Clocks start from zero
  // again. Asked for during a frame, it happens at the end of that frame, after
  // deferred destruction; then is called once the fresh scene exists (build it there).
  void Reset(std::function<void()> then = {});

  // The builder of the scene that is running, kept so the game can start its scene
  // afresh without knowing how it was made (the binary's scene, a test's scene).
  void SetSceneBuilder(std::function<void(Scene&)> builder) { sceneBuilder_ = std::move(builder); }
  // Reset, then the scene builder fills the fresh scene (only a reset without one).
  void ReloadScene();

  Event<> onInput;
  Event<> onFixedStep;
  Event<> onAfterUpdate;
  Event<> onEndOfFrame;
  Event<> onRender;
  // Raised by Reset before the scene is dropped, so subsystems drop what they hold.
  Event<> onReset;

 private:
  Engine();
  void ResetNow();

  std::unique_ptr<Scene> scene_;
  Time time_;
  double fixedAccumulator_ = 0.0;
  bool inFrame_ = false;
  bool resetPending_ = false;
  std::vector<std::function<void()>> afterReset_;
  std::function<void(Scene&)> sceneBuilder_;
};

}  // namespace zv
