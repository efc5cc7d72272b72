/*
 * Reads, writes, lists and manages whole files, turning failures into plain return values. Both
 * read calls go through ReadChecked, and the WriteAtomic overloads share WriteAtomicBytes, which
 * takes raw bytes and either fills the caller's error or logs it. A write keeps a fixed order:
 * parent folder, temporary file, fsync, close, rename, then fsync of the folder. File system
 * queries use the std::error_code forms, so an error becomes an answer instead of an exception.
 */
#include "platform/storage/file_system.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace zv::platform {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> ReadChecked(const std::string& path, FileKind kind) {
  CheckedFileRead read = ReadCheckedFile(path, kind);
  if (read.ok()) return std::move(read.text);
  if (read.status != CheckedFileRead::Status::Missing) Log::Error(read.error);
  return std::nullopt;
}

// A write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on from the fifth
// with 6 left. A call interrupted by a signal is repeated. On false, errno still holds the cause
// for WriteAtomicBytes.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A rename is only durable once the folder entry itself reaches the disk.
void SyncDirectory(const fs::path& directory) {
  // An empty parent path means the target is a bare name in the working directory.
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteAtomicBytes(const std::string& path, const char* data, std::size_t size,
                      std::string* error) {
  auto fail = [&](std::string what) {
    if (error)
      *error = std::move(what);
    else
      Log::Error(what);
    return false;
  };
  static std::atomic<unsigned> counter{0};
  const fs::path target(path);
  const fs::path directory = target.parent_path();
  std::error_code ec;
  if (!directory.empty()) fs::create_directories(directory, ec);
  if (ec) return fail(fmt::format("Cannot create the folder of {}: {}", path, ec.message()));
  // Unique per process and call, so two writers of one file never share a temporary.
  const std::string temp =
      path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(fmt::format("Cannot create {}: {}", temp, std::strerror(errno)));
  bool ok = WriteAll(fd, data, size);
  // Taken before close and unlink, which may overwrite errno; it has a meaning only when a step
  // failed.
  int savedErrno = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    savedErrno = errno;
  }
  // The descriptor is closed even after a failed step, but the error of close counts only when
  // nothing failed before, so the first cause is reported.
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  // Must come after the fsync, or after a crash the target name could lead to data that had not
  // reached the disk.
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(fmt::format("Cannot write {}: {}", path, std::strerror(savedErrno)));
  }
  SyncDirectory(directory);
  return true;
}

}  // namespace

std::optional<std::string> FileSystem::ReadText(const std::string& path, FileKind kind) {
  return ReadChecked(path, kind);
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadBytes(const std::string& path,
                                                               FileKind kind) {
  std::optional<std::string> text = ReadChecked(path, kind);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool FileSystem::WriteAtomic(const std::string& path, std::string_view data) {
  return WriteAtomicBytes(path, data.data(), data.size(), nullptr);
}

bool FileSystem::WriteAtomic(const std::string& path, std::string_view data, std::string& error) {
  return WriteAtomicBytes(path, data.data(), data.size(), &error);
}

bool FileSystem::WriteAtomic(const std::string& path, const std::vector<std::uint8_t>& data) {
  return WriteAtomicBytes(path, reinterpret_cast<const char*>(data.data()), data.size(), nullptr);
}

bool FileSystem::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool FileSystem::IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FileSystem::IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool FileSystem::MakeDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // Asked again because a path that exists as a plain file need not set ec, depending on the
  // library.
  if (ec || !fs::is_directory(path, ec)) {
    Log::Errorf("Cannot create the folder {}: {}", path, ec ? ec.message() : "not a folder");
    return false;
  }
  return true;
}

bool FileSystem::Delete(const std::string& path) {
  std::error_code ec;
  // fs::remove would also take an empty folder, hence this check first.
  if (fs::is_directory(path, ec)) {
    Log::Errorf("Cannot delete {}: it is a folder", path);
    return false;
  }
  // The return value is ignored: false with a clear ec just means nothing was there.
  fs::remove(path, ec);
  if (ec) {
    Log::Errorf("Cannot delete {}: {}", path, ec.message());
    return false;
  }
  return true;
}

bool FileSystem::Move(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    Log::Errorf("Cannot move {} to {}: {}", from, to, ec.message());
    return false;
  }
  return true;
}

std::vector<std::string> FileSystem::ListFiles(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  if (ec) {
    Log::Errorf("Cannot list {}: {}", directory, ec.message());
    return names;
  }
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    // A separate code, so an entry whose type cannot be read is skipped without ending the walk.
    std::error_code typeEc;
    if (it->is_regular_file(typeEc)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string FileSystem::SafeFileName(std::string_view name) {
  std::string safe;
  safe.reserve(name.size());
  for (char c : name) {
    // Unsigned, because UTF-8 bytes above 0x7f can be negative as char and would then count as
    // control characters below 0x20.
    const auto u = static_cast<unsigned char>(c);
    const bool reserved = u < 0x20 || u == 0x7f || std::strchr("/\\:*?\"<>|", c) != nullptr;
    safe.push_back(reserved ? '_' : c);
  }
  // File systems cap a name at 255 bytes; cut on a UTF-8 character boundary.
  constexpr std::size_t kMaxBytes = 200;
  if (safe.size() > kMaxBytes) {
    // With a three-byte character at bytes 199 to 201, byte 200 is a continuation byte, so cut
    // steps back to 199 and the whole character is left out.
    std::size_t cut = kMaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
    safe.resize(cut);
  }
  // Empty text gives "_", "." gives "_." and ".." gives "_..".
  if (safe.empty() || safe == "." || safe == "..") safe = std::string(1, '_').append(safe);
  return safe;
}

}  // namespace zv::platform
