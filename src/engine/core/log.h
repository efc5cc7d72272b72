#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace zv {

enum class LogType { Log, Error, Exception, Assert };

// The engine log: two levels for game code (plain and error). Every message goes to the
// log file once one is open; the terminal (stderr) shows errors, exceptions and failed
// assertions, and plain messages too when verbose. Every message is also raised on
// MessageReceived (message, stack or empty, type), which is how the crash collector
// hears about errors and exceptions.
class Log {
 public:
  static void Info(std::string_view message);
  static void Error(std::string_view message);
  // Reports an exception or failed assertion with its stack text.
  static void Report(LogType type, std::string_view message, std::string_view stack);

  template <typename... A>
  static void Infof(fmt::format_string<A...> f, A&&... a) {
    Info(fmt::format(f, std::forward<A>(a)...));
  }
  template <typename... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) {
    Error(fmt::format(f, std::forward<A>(a)...));
  }

  // Silences stderr (tests); the file and the event still get every message.
  static void SetQuiet(bool quiet);
  // Plain messages are shown on stderr as well (--verbose).
  static void SetVerbose(bool verbose);

  // Appends every message, with its local time, to the file at path from now on. When the
  // file would grow past maxBytes it is rotated: path becomes path.1, path.1 path.2 and
  // so on, keeping `keep` old files. False (and stderr says why) when it cannot be opened.
  static constexpr std::uintmax_t kDefaultFileBytes = 1024 * 1024;
  static constexpr int kDefaultKeptFiles = 3;
  static bool OpenFile(const std::string& path, std::uintmax_t maxBytes = kDefaultFileBytes,
                       int keep = kDefaultKeptFiles);
  static void CloseFile();

  using MessageEvent = Event<const std::string&, const std::string&, LogType>;
  static MessageEvent& MessageReceived();
  // Messages may come from any thread: these subscribe and unsubscribe under the same
  // lock that raising the event holds, so a handler never races a raise.
  static MessageEvent::Id Subscribe(MessageEvent::Handler handler);
  static void Unsubscribe(MessageEvent::Id id);
};

}  // namespace zv
