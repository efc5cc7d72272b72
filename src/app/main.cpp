#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/device/message_box.h"
#include "platform/launch_options.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/data_paths.h"

namespace {

// One game per data folder: a second one is refused before it reads or writes anything.
bool LockDataFolder(const zv::platform::LaunchOptions& options) {
  zv::platform::DataPaths::SetPersistentDataPath(options.dataDir);
  const std::string& folder = zv::platform::DataPaths::PersistentDataPath();
  using Lock = zv::platform::DataFolderLock;
  std::string error;
  const Lock::Result lock = Lock::Acquire(folder, error);
  if (lock == Lock::Result::Held) return true;
  fmt::print(stderr, "zorvane: {}\n", error);
  // Without the lock nothing tells this game from a second one: it writes nothing and ends.
  if (lock == Lock::Result::Unavailable) {
    if (!options.headless)
      zv::platform::ShowErrorMessageBox(
          "Zorvane", fmt::format("无法使用数据文件夹：\n{}\n\n{}", folder, error));
    return false;
  }
  if (!options.headless)
    zv::platform::ShowErrorMessageBox(
        "Zorvane", fmt::format("Zorvane已经在运行，并且正在使用数据文件夹：\n{}\n\n"
                               "请先关闭正在运行的游戏，再重新启动。",
                               folder));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string program = argc > 0 ? argv[0] : "zorvane";
  // A command line that does not parse, or asks for help, is answered by the application.
  zv::platform::LaunchParseResult parsed = zv::platform::ParseLaunchOptions(args);
  if (parsed.ok() && !parsed.showHelp && !LockDataFolder(parsed.options))
    return zv::app::kExitBadScript;
  return zv::app::RunApplication(args, program);
}
