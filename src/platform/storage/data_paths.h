#pragma once

#include <string>

namespace zv::platform {

// Where the game keeps what it writes: the persistent data folder (the user's data
// directory for the app, or the folder given with --data-dir).
class DataPaths {
 public:
  // Called once at start-up; creates the folder if needed. An empty path means the default.
  static void SetPersistentDataPath(std::string path);
  // Without a call to SetPersistentDataPath: $XDG_DATA_HOME/zorvane or ~/.local/share/zorvane
  // (the account's home when $HOME is unset); never the folder the game was started in.
  static const std::string& PersistentDataPath();
};

}  // namespace zv::platform
