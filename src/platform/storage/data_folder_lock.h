#pragma once

#include <string>

namespace zv::platform {

// One game per data folder: an advisory lock on a file in the folder, held until the
// process ends (the system lets go of it however the process ends, a kill included). A
// second game on the same folder would write the same save copies and lose updates.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "zorvane.lock";

  enum class Result {
    Held,         // this process has the folder to itself
    InUse,        // another process holds it
    Unavailable,  // no lock can be taken (a read-only folder); nothing can be saved there either
  };
  // Takes the lock of the folder for the rest of the process; error says why not.
  static Result Acquire(const std::string& folder, std::string& error);
  // Whether some process holds the folder's lock now (tools, tests).
  static bool HeldByAnyone(const std::string& folder);
};

}  // namespace zv::platform
