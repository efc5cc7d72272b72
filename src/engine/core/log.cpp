/*
 * Sends each message to the log file if one is open, then to stderr if its type and the flags
 * allow it, then to the subscribed handlers. Info and Error pass through Report with an empty
 * stack. File and terminal are written under gWriteLock, which is released before the handlers run
 * under gEventLock, so a handler can log again without deadlocking on the non-recursive write
 * lock. The helpers ending in Locked expect their caller to hold gWriteLock.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/local_time.h"

namespace zv {
namespace {
std::atomic<bool> gQuiet{false};
std::atomic<bool> gVerbose{false};
// Guards the terminal and the file.
std::mutex gWriteLock;

struct LogFile {
  std::FILE* file = nullptr;
  std::string path;
  std::uintmax_t size = 0;
  std::uintmax_t maxBytes = 0;
  int keep = 0;
};
LogFile gFile;
// Recursive: a handler may log in turn.
std::recursive_mutex gEventLock;

const char* Label(LogType t) {
  switch (t) {
    case LogType::Log:
      return "log";
    case LogType::Error:
      return "error";
    case LogType::Exception:
      return "exception";
    case LogType::Assert:
      return "assert";
  }
  return "log";
}

bool OpenLocked(LogFile& f) {
  f.file = std::fopen(f.path.c_str(), "a");
  if (!f.file) return false;
  std::error_code ec;
  // Append mode keeps what is already in the file, so those bytes count towards maxBytes; if the
  // size cannot be read, counting starts at 0.
  const auto size = std::filesystem::file_size(f.path, ec);
  f.size = ec ? 0 : size;
  return true;
}

// path.keep goes, each older file moves up one, path becomes path.1, and a fresh path opens.
void RotateLocked(LogFile& f) {
  std::fclose(f.file);
  f.file = nullptr;
  std::error_code ec;
  namespace fs = std::filesystem;
  const auto numbered = [&](int i) { return fs::path(f.path + "." + std::to_string(i)); };
  if (f.keep > 0) {
    fs::remove(numbered(f.keep), ec);
    // Goes from the oldest down so that no rename lands on a file still to be moved: with keep 3,
    // .3 is removed, .2 becomes .3 and .1 becomes .2, which frees .1 for the current file.
    for (int i = f.keep - 1; i >= 1; --i)
      if (fs::exists(numbered(i), ec)) fs::rename(numbered(i), numbered(i + 1), ec);
    fs::rename(f.path, numbered(1), ec);
  } else {
    fs::remove(f.path, ec);
  }
  // When reopening fails the handle stays null, and WriteFileLocked drops its lines until OpenFile
  // succeeds again.
  if (!OpenLocked(f)) f.size = 0;
}

void WriteFileLocked(LogFile& f, const char* label, std::string_view message,
                     std::string_view stack) {
  if (!f.file) return;
  const std::string line = fmt::format("{} [{}] {}\n{}{}", LocalTimeText("%Y-%m-%d %H:%M:%S"),
                                       label, message, stack, stack.empty() ? "" : "\n");
  // With maxBytes 100 and size 90, a 20-byte line rotates first. An empty file takes a line of any
  // length, so an oversized message is written whole.
  if (f.size > 0 && f.size + line.size() > f.maxBytes) {
    RotateLocked(f);
    if (!f.file) return;
  }
  std::fwrite(line.data(), 1, line.size(), f.file);
  std::fflush(f.file);
  f.size += line.size();
}

}  // namespace

bool Log::OpenFile(const std::string& path, std::uintmax_t maxBytes, int keep) {
  std::lock_guard lock(gWriteLock);
  if (gFile.file) std::fclose(gFile.file);
  gFile = LogFile{};
  gFile.path = path;
  gFile.maxBytes = maxBytes;
  gFile.keep = keep;
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (OpenLocked(gFile)) return true;
  std::fprintf(stderr, "[error] cannot write the log file %s\n", path.c_str());
  gFile = LogFile{};
  return false;
}

void Log::CloseFile() {
  std::lock_guard lock(gWriteLock);
  if (gFile.file) std::fclose(gFile.file);
  gFile = LogFile{};
}

void Log::SetVerbose(bool verbose) {
  gVerbose = verbose;
}

Log::MessageEvent& Log::MessageReceived() {
  static MessageEvent event;
  return event;
}

Log::MessageEvent::Id Log::Subscribe(MessageEvent::Handler handler) {
  std::lock_guard lock(gEventLock);
  return MessageReceived().Add(std::move(handler));
}

void Log::Unsubscribe(MessageEvent::Id id) {
  std::lock_guard lock(gEventLock);
  MessageReceived().Remove(id);
}

void Log::SetQuiet(bool quiet) {
  gQuiet = quiet;
}

void Log::Info(std::string_view message) {
  Report(LogType::Log, message, {});
}
void Log::Error(std::string_view message) {
  Report(LogType::Error, message, {});
}

void Log::Report(LogType type, std::string_view message, std::string_view stack) {
  {
    std::lock_guard lock(gWriteLock);
    WriteFileLocked(gFile, Label(type), message, stack);
    if (!gQuiet && (type != LogType::Log || gVerbose)) {
      // A string_view need not end in a null character, so the length is passed as the precision.
      std::fprintf(stderr, "[%s] %.*s\n", Label(type), static_cast<int>(message.size()),
                   message.data());
      if (!stack.empty())
        std::fprintf(stderr, "%.*s\n", static_cast<int>(stack.size()), stack.data());
    }
  }
  std::lock_guard lock(gEventLock);
  MessageReceived().Raise(std::string(message), std::string(stack), type);
}

}  // namespace zv
