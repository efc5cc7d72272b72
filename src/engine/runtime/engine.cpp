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

Engine::Engine() : scene_(std::make_unique<Scene>()) {}

void Engine::Frame(double realDeltaSeconds) {
  Time& t = time_;
  double real = std::max(0.0, realDeltaSeconds);
  t.unscaledDeltaTime = std::min(real, t.maximumDeltaTime);
  t.deltaTime = t.unscaledDeltaTime * std::max(0.0, t.timeScale);
  t.unscaledTime += t.unscaledDeltaTime;
  t.time += t.deltaTime;
  ++t.frameCount;

  onInput.Raise();

  fixedAccumulator_ += t.deltaTime;
  // A tiny epsilon keeps 0.02 s steps from drifting on exact multiples.
  while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.inFixedStep = true;
    scene_->RunFixedUpdate();
    onFixedStep.Raise();
    t.inFixedStep = false;
  }

  scene_->RunUpdate();
  RoutineScheduler::Instance().Tick();
  TweenManager::Instance().Tick();
  onAfterUpdate.Raise();
  scene_->RunLateUpdate();

  scene_->FlushDestroyed();
  onEndOfFrame.Raise();
  onRender.Raise();
}

void Engine::Reset() {
  RoutineScheduler::Instance().Clear();
  TweenManager::Instance().Clear();
  onReset.Raise();
  scene_->Clear();
  scene_->FlushDestroyed();
  scene_ = std::make_unique<Scene>();
  int fps = time_.targetFrameRate;
  time_ = Time{};
  time_.targetFrameRate = fps;
  fixedAccumulator_ = 0.0;
}

}  // namespace zv
