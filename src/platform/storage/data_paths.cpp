#include "platform/storage/data_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace zv::platform {
namespace {

std::string& Current() {
  static std::string path;
  return path;
}

// The platform's per-user data directory, as the XDG base-directory rules put it.
std::filesystem::path DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
    return std::filesystem::path(xdg) / "zorvane";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
    return std::filesystem::path(home) / ".local" / "share" / "zorvane";
  // A session without $HOME (started by a service, or with a cleaned environment) still
  // has the account's home; the folder it was started in may be / or under /usr.
  if (const passwd* account = getpwuid(getuid());
      account && account->pw_dir && account->pw_dir[0] == '/')
    return std::filesystem::path(account->pw_dir) / ".local" / "share" / "zorvane";
  // No home at all (a bare service account): keep the data next to where we run.
  return std::filesystem::current_path() / "zorvane-data";
}

// Callers append "/File/" and similar, so the stored form has no trailing separator.
std::string Normalize(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(path, ec);
  if (ec) abs = path;
  std::string text = abs.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

void Create(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Errorf("Cannot create the data folder {}: {}", path, ec.message());
}

}  // namespace

void DataPaths::SetPersistentDataPath(std::string path) {
  if (path.empty()) {
    Current() = Normalize(DefaultPath());
  } else {
    Current() = Normalize(path);
  }
  Create(Current());
}

const std::string& DataPaths::PersistentDataPath() {
  if (Current().empty()) SetPersistentDataPath({});
  return Current();
}

}  // namespace zv::platform
