#pragma once

#include <string>
#include <string_view>

// The facade of the analytics library (on desktop, the JSON-lines log in the data
// folder). Every call is safe from any thread.
class AppLogger {
 public:
  enum class DEBUG_LOG_MODE { OFF = 0, LOGCAT = 1, FILE = 2, ALL = 3 };
  enum class DEBUG_LOG_LEVEL { VERBOSE = 0, INFO = 1, WARN = 2, ERROR = 3 };

  // Once per process: opens the library with the app key and channel and puts an
  // "AppLoggerBehaviour" object into the scene, which reports the start of use.
  static void init(std::string_view appKey, std::string_view appChannel);
  static bool isInitialized();
  static void enableCrashReport();
  static void enableOnlineConfig();
  static std::string getOnlineConfig(std::string_view param, std::string_view def);
  static void setDebugLog(DEBUG_LOG_MODE mode, DEBUG_LOG_LEVEL level);

  static void onStart();
  static void onEnd();
  static void onExit();
  static void onEvent(std::string_view name, std::string_view stage);
  static void onUse(std::string_view item, int count, std::string_view stage);
  static void onSubEnd(std::string_view stage);
  static void onError(std::string_view type, std::string_view msg);
  // onError from a fatal signal handler: no allocation, no lock.
  static void onErrorFromSignal(const char* type, const char* msg) noexcept;

  // Where the library writes (empty before init).
  static std::string logFilePath();
  // Closes the library so that init may run again (a new process; tests).
  static void Shutdown();
};
