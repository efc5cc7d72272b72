#pragma once

#include <string>

namespace zv::platform {

// One game per data folder: an advisory lock on the folder itself, held until the process
// ends (the system lets go of it however the process ends, a kill included). A second game
// on the same folder would write the same save copies and lose updates. The folder is
// locked rather than a file in it, so nothing put in the folder's place (a directory, a
// dangling link, a link to a device) can let a second game by.
class DataFolderLock {
 public:
  enum class Result {
    Held,         // this process has the folder to itself
    InUse,        // another process holds it
    Unavailable,  // no lock can be taken (the folder cannot be opened); the game must not run
  };
  // Takes the lock of the folder for the rest of the process; error says why not.
  static Result Acquire(const std::string& folder, std::string& error);
  // Whether some process holds the folder's lock now (tools, tests).
  static bool HeldByAnyone(const std::string& folder);
};

}  // namespace zv::platform
