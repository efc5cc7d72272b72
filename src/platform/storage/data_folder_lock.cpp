/*
 * Guards a data folder against a second process with a non-blocking flock on a file inside it.
 * Acquire leaves the descriptor open on success, while HeldByAnyone tries the same lock and closes
 * the file again, which drops whatever it took.
 */
#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv::platform {
namespace {

std::string LockPath(const std::string& folder) {
  return folder + "/" + DataFolderLock::kFileName;
}

int OpenLockFile(const std::string& path) {
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and the lock with it.
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
}

}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  const std::string path = LockPath(folder);
  int fd = OpenLockFile(path);
  if (fd < 0) {
    error = fmt::format("cannot open the lock file {}: {}", path, std::strerror(errno));
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      error = fmt::format("another game is already running on the data folder {}", folder);
      return Result::InUse;
    }
    error = fmt::format("cannot lock {}: {}", path, std::strerror(err));
    return Result::Unavailable;
  }
  // The descriptor stays open, and the lock held, until the process ends.
  return Result::Held;
}

bool DataFolderLock::HeldByAnyone(const std::string& folder) {
  int fd = OpenLockFile(LockPath(folder));
  if (fd < 0) return false;
  // A flock belongs to the open file description, so this is true even when the calling process
  // itself took the lock through Acquire.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace zv::platform
