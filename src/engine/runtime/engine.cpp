#include "engine/runtime/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/routine/routine_scheduler.h"
#include "engine/tween/tween_manager.h"

namespace zv {

Engine& Engine::Instance() {
  static Engine engine;
  return engine;
}

// The scheduler and tween manager outlive the engine: the scene torn down at exit
// stops its routines and tweens through them.
Engine::Engine() {
  RoutineScheduler::Instance();
  TweenManager::Instance();
  scene_ = std::make_unique<Scene>();
}

void Engine::SetTimeScale(double scale) {
  time_.timeScale = std::isfinite(scale) ? std::max(0.0, scale) : 0.0;
}

void Engine::Frame(double realDeltaSeconds) {
  Time& t = time_;
  inFrame_ = true;
  double real = std::isfinite(realDeltaSeconds) ? std::max(0.0, realDeltaSeconds) : 0.0;
  SetTimeScale(t.timeScale);
  t.unscaledDeltaTime = real;
  t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
  t.unscaledTime += t.unscaledDeltaTime;
  t.time += t.deltaTime;
  ++t.frameCount;
  const double frameDelta = t.deltaTime;

  onInput.Raise();

  fixedAccumulator_ += frameDelta;
  // A tiny epsilon keeps 0.02 s steps from drifting on exact multiples.
  if (t.fixedDeltaTime > 0.0) {
    while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime) {
      fixedAccumulator_ -= t.fixedDeltaTime;
      t.inFixedStep = true;
      t.deltaTime = t.fixedDeltaTime;
      t.fixedTime += t.fixedDeltaTime;
      scene_->RunFixedUpdate();
      onFixedStep.Raise();
      t.inFixedStep = false;
      t.deltaTime = frameDelta;
    }
  }

  scene_->RunUpdate();
  RoutineScheduler::Instance().Tick();
  TweenManager::Instance().Tick();
  onAfterUpdate.Raise();
  scene_->RunLateUpdate();

  scene_->QueueDueDestroys(t.time);
  scene_->FlushDestroyed();
  inFrame_ = false;
  if (resetPending_) {
    ResetNow();
    return;
  }
  onEndOfFrame.Raise();
  onRender.Raise();
}

void Engine::Reset(std::function<void()> then) {
  if (then) afterReset_.push_back(std::move(then));
  if (inFrame_) {
    resetPending_ = true;
    return;
  }
  ResetNow();
}

void Engine::ReloadScene() {
  // A copy: the builder may set a new one while it runs.
  Reset([builder = sceneBuilder_, this] {
    if (builder) builder(scene());
  });
}

void Engine::ResetNow() {
  resetPending_ = false;
  RoutineScheduler::Instance().Clear();
  TweenManager::Instance().Clear();
  onReset.Raise();
  scene_->Clear();
  scene_->FlushDestroyed();
  scene_ = std::make_unique<Scene>();
  // Routines and tweens started by OnDestroy hooks of the old scene go with it.
  RoutineScheduler::Instance().Clear();
  TweenManager::Instance().Clear();
  Time fresh;
  fresh.targetFrameRate = time_.targetFrameRate;
  fresh.fixedDeltaTime = time_.fixedDeltaTime;
  fresh.maximumDeltaTime = time_.maximumDeltaTime;
  time_ = fresh;
  fixedAccumulator_ = 0.0;
  auto then = std::move(afterReset_);
  afterReset_.clear();
  for (auto& f : then) f();
}

}  // namespace zv
