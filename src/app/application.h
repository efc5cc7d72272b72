#pragma once

#include <string>
#include <vector>

namespace zv::app {

// Exit codes of the binary.
enum ExitCode {
  kExitOk = 0,
  kExitExpectationFailed = 1,
  kExitBadScript = 2,  // also a bad command line
  kExitStartFailed = 3,
};

// The whole program: reads the command line, opens the window or the headless target,
// builds the start scene and runs frames until the window closes or the script ends.
int RunApplication(const std::vector<std::string>& args, const std::string& program);

}  // namespace zv::app
