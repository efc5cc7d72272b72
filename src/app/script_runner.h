#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/script.h"
#include "app/script_monkey.h"
#include "engine/math/vec2.h"

namespace zv {
class Node;
}

namespace zv::app {

// Plays a script against the running engine. Tick is called once before every frame;
// it runs commands until one needs frames to pass (waits, presses, holds, drags).
class ScriptRunner {
 public:
  enum class Result { Running = -1, Passed = 0, ExpectationFailed = 1, BadScript = 2 };

  explicit ScriptRunner(Script script);

  void Tick();
  bool done() const { return result_ != Result::Running; }
  Result result() const { return result_; }
  int exitCode() const { return done() ? static_cast<int>(result_) : 0; }
  // What went wrong, for stderr (empty when the script passed).
  const std::string& message() const { return message_; }

 private:
  // Runs the current command's next step; true when it is finished.
  bool Step(const ScriptCommand& cmd);
  void Fail(Result result, const ScriptCommand& cmd, const std::string& what);
  Node* Resolve(const ScriptCommand& cmd);
  // Whether a press at from_ reaches the node; fails the command naming the cover if not.
  bool TapReaches(const ScriptCommand& cmd, const Node& target);
  // The script's clock: game seconds of the frames run since the script started.
  double Now() const;
  void AdvanceClock();
  // Starts the clocks of a command that watches for a while.
  void StartWatch();
  // True once `seconds` have passed on the script's clock and on the wall clock:
  // headless frames run faster than real time, and work on other threads (the simulated
  // ad SDK's loads) takes wall-clock time.
  bool WatchOver(double seconds) const;

  Script script_;
  std::size_t next_ = 0;
  Result result_ = Result::Running;
  std::string message_;

  // Progress through the current command.
  int phase_ = 0;
  double startTime_ = 0.0;
  int framesLeft_ = 0;
  // The script's clock at the last `mark` (the script's start before any).
  double markTime_ = 0.0;
  double clock_ = 0.0;
  std::uint64_t clockFrame_ = 0;
  Vec2 from_{};
  std::chrono::steady_clock::time_point wallStart_{};
  std::optional<ScriptMonkey> monkey_;
};

}  // namespace zv::app
