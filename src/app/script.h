#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace zv::app {

// One line of an automation script.
struct ScriptCommand {
  enum class Op {
    Wait,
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
    ExpectText,
    ExpectActive,
    ExpectShown,
    Quit
  };
  Op op = Op::Quit;
  int line = 0;
  std::string path;  // node path, axis name or file
  std::string text;
  float x = 0.0f;
  float y = 0.0f;
  double seconds = 0.0;
  int frames = 0;
  zv::Key key = zv::Key::Escape;
};

std::string_view OpName(ScriptCommand::Op op);

// A parsed script, or the first error with its line number.
struct Script {
  std::vector<ScriptCommand> commands;
  std::string error;
  bool ok() const { return error.empty(); }

  // One command a line; '#' starts a comment outside quotes. Arguments are split at
  // spaces; "double quotes" keep spaces (\" and \\ inside them); the last text argument
  // of tap-text, expect-text and expect-shown may also be the bare rest of the line.
  static Script Parse(std::string_view source);
  static Script Load(const std::string& file);
};

}  // namespace zv::app
