#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv::platform {

// What a file read from disk is for; each kind has its own size limit, so a damaged or
// planted file (a device, a huge file) can never make the game read without end.
enum class FileKind { Save, Settings, Content, Script };

std::size_t FileSizeLimit(FileKind kind);
std::string_view FileKindName(FileKind kind);

struct CheckedFileRead {
  enum class Status { Ok, Missing, NotAFile, TooLarge, Unreadable };
  Status status = Status::Missing;
  std::string text;
  // Why the read failed, naming the file (and the limit when it was too large).
  std::string error;

  bool ok() const { return status == Status::Ok; }
};

// Reads a whole file that this process did not just write itself: only a regular file is
// read (checked on the open descriptor, which is opened non-blocking so that a FIFO in its
// place never blocks), and never more than the kind's limit. Nothing is logged and
// nothing throws: the caller decides how loud a failure is.
CheckedFileRead ReadCheckedFile(const std::string& path, FileKind kind);
// The same read with a limit of the caller's (a request's body cap); `what` names what the
// limit is for in the error.
CheckedFileRead ReadCheckedFile(const std::string& path, std::size_t limit, std::string_view what);

}  // namespace zv::platform
