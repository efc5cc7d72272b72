#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace zv::app {

// One line of an automation script.
struct ScriptCommand {
  enum class Op {
    Wait,
    Mark,
    WaitMark,
    Frames,
    Tap,
    TapText,
    TapAt,
    Hold,
    Drag,
    Axis,
    Key,
    Shot,
    Dump,
    Clipboard,
    ExpectText,
    ExpectActive,
    ExpectShown,
    ExpectNotShown,
    ExpectMatch,
    WaitUntilActive,
    WaitUntilShown,
    Monkey,
    Quit
  };
  // How long wait-until commands wait when the script gives no TIMEOUT.
  static constexpr double kDefaultTimeout = 10.0;
  // The longest wait, hold or watch a script may ask for: an hour.
  static constexpr double kMaxSeconds = 3600.0;
  Op op = Op::Quit;
  int line = 0;
  std::string path;  // node path, axis name or file
  std::string text;
  float x = 0.0f;
  float y = 0.0f;
  double seconds = 0.0;  // wait, hold, drag, axis; the timeout or the watch of the others
  int frames = 0;        // frames, or the monkey's events
  std::uint32_t seed = 1;
  zv::Key key = zv::Key::Escape;
  // "key shift+tab": Shift is held around the key.
  bool withShift = false;
};

std::string_view OpName(ScriptCommand::Op op);

// Whether the whole text matches an ECMAScript regular expression; both are read as
// UTF-8 and matched character by character ('.' or [：:] takes one Chinese character).
bool MatchesPattern(const std::string& pattern, const std::string& text);

// A parsed script, or the first error with its line number.
struct Script {
  std::vector<ScriptCommand> commands;
  std::string error;
  bool ok() const { return error.empty(); }

  // One command a line; '#' starts a comment outside quotes. Arguments are split at
  // spaces; "double quotes" keep spaces (\" and \\ inside them); the last text argument
  // of tap-text, expect-text, expect-shown and the like may also be the bare rest of the
  // line. Where a text may be followed by an optional number of seconds, a last bare token
  // that reads as a number is that number; quote a text that ends in a number.
  static Script Parse(std::string_view source);
  static Script Load(const std::string& file);
};

}  // namespace zv::app
