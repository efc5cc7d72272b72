#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/runtime/engine.h"

namespace zv {

// Runs the engine without a window, one fixed 1/60 s step per frame, so that a run is
// the same every time. GoogleTest scene tests and the automation command line drive
// the game through it.
class HeadlessDriver {
 public:
  static constexpr double kFrameDelta = 1.0 / 60.0;

  // Starts from a fresh scene (Engine::Reset); boot, when given, builds it.
  explicit HeadlessDriver(const std::function<void(Scene&)>& boot = {});

  Engine& engine() const { return Engine::Instance(); }
  Scene& scene() const { return Engine::Instance().scene(); }

  void RunFrames(int frames);
  // Runs whole frames until `seconds` of real time have passed (at least one frame
  // for any positive time); returns the number of frames run.
  int Advance(double seconds);
  // Runs frames until the condition holds, for at most timeoutSeconds of real time.
  // Returns whether it held.
  bool RunUntil(const std::function<bool()>& condition, double timeoutSeconds);

  void SetTimeScale(double scale) { engine().SetTimeScale(scale); }
  double timeScale() const { return engine().timeScale(); }
  std::uint64_t frameCount() const { return engine().time().frameCount; }
  double gameTime() const { return engine().time().time; }
  double realTime() const { return engine().time().unscaledTime; }

  // A node by its path from the scene root (names joined by '/'), or nullptr.
  Node* Find(std::string_view path) const;
  // True when the node exists and is active in the hierarchy.
  bool IsActive(std::string_view path) const;
  // The subtree as indented text: one node a line, its name, "(inactive)" when it is
  // not active itself, and its component types in brackets.
  std::string Dump(std::string_view path = {}) const;
};

}  // namespace zv
