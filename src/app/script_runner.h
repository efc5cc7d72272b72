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
  // A command's handler: one step of it, true when it is finished.
  using Handler = bool (ScriptRunner::*)(const ScriptCommand&);
  static Handler HandlerOf(ScriptCommand::Op op);
  bool RunWait(const ScriptCommand& cmd);
  bool RunMark(const ScriptCommand& cmd);
  bool RunWaitMark(const ScriptCommand& cmd);
  bool RunFrames(const ScriptCommand& cmd);
  // tap, tap-text and tap-at: press and release where the command says.
  bool RunTap(const ScriptCommand& cmd);
  // Both press the node's centre, then hold still or move for their seconds.
  bool RunHoldOrDrag(const ScriptCommand& cmd);
  bool RunAxis(const ScriptCommand& cmd);
  bool RunKey(const ScriptCommand& cmd);
  bool RunShot(const ScriptCommand& cmd);
  bool RunDump(const ScriptCommand& cmd);
  bool RunClipboard(const ScriptCommand& cmd);
  bool RunExpectText(const ScriptCommand& cmd);
  bool RunExpectActive(const ScriptCommand& cmd);
  bool RunExpectShown(const ScriptCommand& cmd);
  bool RunExpectNotShown(const ScriptCommand& cmd);
  bool RunExpectMatch(const ScriptCommand& cmd);
  bool RunWaitUntilActive(const ScriptCommand& cmd);
  bool RunWaitUntilShown(const ScriptCommand& cmd);
  bool RunMonkey(const ScriptCommand& cmd);
  bool RunQuit(const ScriptCommand& cmd);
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
  // Whether the command after the current one is a press that a wait-mark can time.
  bool NextIsPress() const;
  // The game time of a moment on the script's clock (now, if it has passed).
  double GameTimeAt(double moment) const;
  // Posts the press of a tap, key or hold: stamped with its moment after a wait-mark.
  void PostPress(const ScriptCommand& cmd);
  // Whether a stamped press has still to be handled by a frame.
  bool PressPending() const;
  // Whether a moment on the script's clock is near enough to post its press ahead: within
  // the longest step a frame can make, so no frame can pass it before the press is posted.
  bool WithinAFrame(double moment) const;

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
  // Set by a wait-mark before a press: the moment, on the script's clock, it happens at.
  std::optional<double> pressDue_;
  // The moment of the press being made, when it was stamped.
  std::optional<double> pressClock_;
  Vec2 from_{};
  std::chrono::steady_clock::time_point wallStart_{};
  std::optional<ScriptMonkey> monkey_;
};

}  // namespace zv::app
