#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv::platform {
namespace {

// A directory opens for reading even when it is read-only; a folder whose path ends in a
// link is followed, so two paths to one folder share one lock.
int OpenFolder(const std::string& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  int fd = OpenFolder(folder);
  if (fd < 0) {
    error =
        fmt::format("cannot open the data folder {} to lock it: {}", folder, std::strerror(errno));
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      error = fmt::format("another game is already running on the data folder {}", folder);
      return Result::InUse;
    }
    error = fmt::format("cannot lock the data folder {}: {}", folder, std::strerror(err));
    return Result::Unavailable;
  }
  // The descriptor stays open, and the lock held, until the process ends.
  return Result::Held;
}

bool DataFolderLock::HeldByAnyone(const std::string& folder) {
  int fd = OpenFolder(folder);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace zv::platform
