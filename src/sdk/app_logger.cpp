/*
 * Forwards the app's analytics calls to one process-wide AnalyticsLog, which is built on first use
 * and opened by the first init. A flag under a lock lets that first init open the log and add the
 * scene object, while later ones only log a message. The signal path goes around the accessor and
 * reads an atomic pointer that init publishes and Shutdown clears.
 */
#include "sdk/app_logger.h"

#include <atomic>
#include <mutex>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "platform/analytics/analytics_log.h"
#include "platform/storage/data_paths.h"
#include "sdk/app_logger_behaviour.h"
#include "sdk/crash_handler.h"

namespace {

zv::platform::AnalyticsLog& Library() {
  static zv::platform::AnalyticsLog library;
  return library;
}

// Set once the library is open, for the signal path, which must not run a static's
// first-use initialisation.
std::atomic<zv::platform::AnalyticsLog*> gOpenLibrary{nullptr};
std::mutex gInitLock;
bool gInitialized = false;

}  // namespace

void AppLogger::init(std::string_view appKey, std::string_view appChannel) {
  bool again;
  {
    // Testing and setting the flag under one lock means that of two threads arriving together just
    // one sees again as false. The message and the scene work wait until the lock is released: the
    // mutex is not recursive, so code they run could not call isInitialized while it was held.
    std::lock_guard lock(gInitLock);
    again = gInitialized;
    if (!again) {
      gInitialized = true;
      Library().Init(zv::platform::DataPaths::PersistentDataPath(), appKey, appChannel);
      gOpenLibrary = &Library();
    }
  }
  if (again) {
    zv::Log::Info("AppLogger.init不可以被多次调用，请检查代码");
    return;
  }
  zv::Node* node = zv::Engine::Instance().scene().root()->CreateChild("AppLoggerBehaviour");
  node->AddComponent<AppLoggerBehaviour>();
}

bool AppLogger::isInitialized() {
  std::lock_guard lock(gInitLock);
  return gInitialized;
}

void AppLogger::enableCrashReport() {
  Library().EnableCrashReport();
  CrashHandler::Init();
}

void AppLogger::enableOnlineConfig() {
  Library().EnableOnlineConfig();
}

std::string AppLogger::getOnlineConfig(std::string_view param, std::string_view def) {
  return Library().GetOnlineConfig(param, def);
}

void AppLogger::setDebugLog(DEBUG_LOG_MODE mode, DEBUG_LOG_LEVEL level) {
  // OFF and FILE both switch the echo off; the level is passed on as its number, so WARN arrives
  // as 2.
  Library().SetEcho(mode == DEBUG_LOG_MODE::LOGCAT || mode == DEBUG_LOG_MODE::ALL,
                    static_cast<int>(level));
}

void AppLogger::onStart() {
  Library().OnStart();
}
void AppLogger::onEnd() {
  Library().OnEnd();
}
void AppLogger::onExit() {
  Library().OnExit();
}

void AppLogger::onEvent(std::string_view name, std::string_view stage) {
  Library().OnEvent(name, stage);
}

void AppLogger::onUse(std::string_view item, int count, std::string_view stage) {
  Library().OnUse(item, count, stage);
}

void AppLogger::onSubEnd(std::string_view stage) {
  Library().OnSubEnd(stage);
}

void AppLogger::onError(std::string_view type, std::string_view msg) {
  Library().OnError(type, msg);
}

void AppLogger::onErrorFromSignal(const char* type, const char* msg) noexcept {
  // Null before init and after Shutdown, and the report is then dropped.
  if (auto* library = gOpenLibrary.load()) library->OnErrorFromSignal(type, msg);
}

std::string AppLogger::logFilePath() {
  return Library().isOpen() ? Library().filePath() : std::string();
}

void AppLogger::Shutdown() {
  std::lock_guard lock(gInitLock);
  // Cleared before Close, so that a signal handler starting from here on finds null instead of a
  // log being closed.
  gOpenLibrary = nullptr;
  Library().Close();
  Library().DisableAll();
  gInitialized = false;
}
