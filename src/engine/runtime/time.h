#pragma once

#include <cstdint>

namespace zv {

// The engine's clocks. Game time follows the time scale (0 freezes it); real time
// does not. A long stall is capped so game logic never sees a huge step.
struct Time {
  double deltaTime = 0.0;          // game seconds of this frame (fixedDeltaTime in a fixed step)
  double unscaledDeltaTime = 0.0;  // real seconds of this frame
  double time = 0.0;               // game seconds since start
  double unscaledTime = 0.0;       // real seconds since start
  double fixedTime = 0.0;          // game seconds covered by fixed steps so far
  double timeScale = 1.0;
  double fixedDeltaTime = 0.02;  // game seconds per fixed step
  double maximumDeltaTime = 1.0 / 3.0;
  int targetFrameRate = 60;
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;

  // Seconds per frame the window loop aims for; 0 when the frame rate is not limited.
  double targetFrameInterval() const { return targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0; }
};

}  // namespace zv
