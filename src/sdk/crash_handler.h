#pragma once

#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

// One collected crash: its kind ("Exception", "Assert" or "UnHandled"), message and
// stack, and how often it came again after the first time.
struct crash_struct {
  std::int32_t count = 0;
  std::string type;
  std::string reason;
  std::string stack;
};

// Collects logged exceptions, failed assertions and the process's fatal ends (an
// exception nobody caught, std::terminate, a fatal signal), reports each distinct one
// once through AppLogger.onError and counts repeats.
class CrashHandler {
 public:
  // Guarded by listLock: in order of first occurrence.
  static inline std::vector<crash_struct> crash;
  static inline std::mutex listLock;
  static inline std::int32_t popIndex = 0;

  // Hooks the log and the fatal paths; a second call changes nothing.
  static void Init();
  static void RegisterHandler();
  static void OnLogHandler(const std::string& condition, const std::string& stackTrace,
                           zv::LogType type);
  // An exception that reached the top of a thread.
  static void OnUncaughtHandler(std::exception_ptr e);
  static void AddCrash(std::string_view type, std::string_view reason, std::string_view stack);
  // The entry at popIndex, which then advances; an empty record once none is left.
  static crash_struct popCrash();

  // A copy of the list, taken under listLock.
  static std::vector<crash_struct> Snapshot();
  // The report text of a crash.
  static std::string ReportText(std::string_view reason, std::string_view stack);
  // The current thread's stack as text, one frame a line.
  static std::string CurrentStack();
  // Unhooks the log and forgets the list (a new process; tests). The fatal paths stay.
  static void Reset();
};
