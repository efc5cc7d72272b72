/*
 * Writes messages to stderr unless quiet, then hands them to the subscribers of one process-wide
 * event. Info and Error go through Report with an empty stack. One lock covers the writing,
 * another covers subscribing, unsubscribing and raising.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace zv {
namespace {
std::atomic<bool> gQuiet{false};
std::mutex gWriteLock;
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
}  // namespace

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
  if (!gQuiet) {
    // Held across both writes so a stack stays directly below its message. It ends before the
    // event is raised: this mutex is not recursive, and a handler that logs would block on it.
    std::lock_guard lock(gWriteLock);
    // The length is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", Label(type), static_cast<int>(message.size()),
                 message.data());
    if (!stack.empty())
      std::fprintf(stderr, "%.*s\n", static_cast<int>(stack.size()), stack.data());
  }
  std::lock_guard lock(gEventLock);
  MessageReceived().Raise(std::string(message), std::string(stack), type);
}

}  // namespace zv
