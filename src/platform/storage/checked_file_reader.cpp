/*
 * Reads a whole file into memory under a byte limit and reports failures as a status with a
 * message. The overload taking a kind looks up the limit and its wording, then hands over to the
 * one taking a limit, which opens the file, checks the open descriptor, and reads to the end. The
 * size is tested before any buffer is allocated and again as the buffer grows.
 */
#include "platform/storage/checked_file_reader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zv::platform {
namespace {

// Owns the descriptor so that every early return closes it; copying is disabled because two owners
// would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

CheckedFileRead Failed(CheckedFileRead::Status status, std::string error) {
  CheckedFileRead result;
  result.status = status;
  result.error = std::move(error);
  return result;
}

}  // namespace

std::size_t FileSizeLimit(FileKind kind) {
  constexpr std::size_t kMiB = 1024 * 1024;
  switch (kind) {
    case FileKind::Save:
      return 4 * kMiB;
    case FileKind::Settings:
      return 1 * kMiB;
    case FileKind::Content:
      return 16 * kMiB;
    case FileKind::Script:
      return 1 * kMiB;
  }
  // Reached only by a value outside the enumerators, which gets 1 MiB rather than no limit.
  return kMiB;
}

std::string_view FileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::Save:
      return "save files";
    case FileKind::Settings:
      return "settings";
    case FileKind::Content:
      return "content files";
    case FileKind::Script:
      return "scripts";
  }
  return "files";
}

CheckedFileRead ReadCheckedFile(const std::string& path, FileKind kind) {
  return ReadCheckedFile(path, FileSizeLimit(kind), FileKindName(kind));
}

CheckedFileRead ReadCheckedFile(const std::string& path, std::size_t limit, std::string_view what) {
  using Status = CheckedFileRead::Status;
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    // A missing parent folder or a dangling link also gives ENOENT, so both count as Missing.
    if (errno == ENOENT) return Failed(Status::Missing, fmt::format("{} does not exist", path));
    return Failed(Status::Unreadable,
                  fmt::format("cannot open {}: {}", path, std::strerror(errno)));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    return Failed(Status::Unreadable,
                  fmt::format("cannot read {}: {}", path, std::strerror(errno)));
  // Must come before the size is used, since st_size says nothing useful about the content of a
  // pipe or device.
  if (!S_ISREG(info.st_mode)) {
    const char* what = S_ISDIR(info.st_mode)                            ? "a folder"
                       : S_ISFIFO(info.st_mode)                         ? "a pipe"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                        : "not a regular file";
    return Failed(Status::NotAFile, fmt::format("cannot read {}: it is {}", path, what));
  }
  auto tooLarge = [&] {
    return Failed(Status::TooLarge, fmt::format("cannot read {}: larger than the limit of {} bytes "
                                                "for {}",
                                                path, limit, what));
  };
  // A file of exactly the limit passes.
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) return tooLarge();
  CheckedFileRead result;
  result.text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t used = 0;
  // The file may grow while it is read: read on to its end, but one byte past the limit
  // is already too much.
  for (;;) {
    // A full buffer must grow before the next read: a zero-length read returns 0 and would look
    // like the end of the file. A 100-byte file fills its 100 bytes, grows to 4096 if the limit
    // allows, and the next read returns 0.
    if (used == result.text.size()) {
      if (result.text.size() > limit) return tooLarge();
      result.text.resize(std::min(limit + 1, std::max<std::size_t>(used * 2, 4096)));
    }
    ssize_t n = ::read(fd.get(), result.text.data() + used, result.text.size() - used);
    if (n < 0) {
      // A signal interrupted the read before any data came, so the same read is repeated.
      if (errno == EINTR) continue;
      return Failed(Status::Unreadable,
                    fmt::format("cannot read {}: {}", path, std::strerror(errno)));
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > limit) return tooLarge();
  // Cuts off the unused tail left by growing, so the text holds just the bytes read, also when the
  // file shrank after its size was taken.
  result.text.resize(used);
  result.status = Status::Ok;
  return result;
}

}  // namespace zv::platform
