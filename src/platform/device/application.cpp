/*
 * Answers build and platform questions with compile-time values, while the frame rate is read from
 * and written to the engine's clocks, so no second copy can drift.
 */
#include "platform/device/application.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace zv::platform {

std::string_view Application::Version() {
  return ZORVANE_VERSION;
}

bool Application::IsMobilePlatform() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

int Application::TargetFrameRate() {
  return Engine::Instance().time().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  // The old rate stays in force on refusal; 1 and 1000 themselves pass.
  if (framesPerSecond <= 0 || framesPerSecond > 1000) {
    Log::Errorf("Target frame rate {} refused; kept {}", framesPerSecond, TargetFrameRate());
    return;
  }
  Engine::Instance().time().targetFrameRate = framesPerSecond;
}

}  // namespace zv::platform
