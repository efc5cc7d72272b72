#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace zv::platform {

// The desktop analytics library. What the game reports is appended as one JSON object a
// line to "analytics.jsonl" in the given folder, each line with one write(2) so that it
// reaches the file at once, even when the process dies right after. Remote switches are
// read from "analytics_config.json" in the same folder (a JSON object of values).
class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kConfigFileName = "analytics_config.json";

  AnalyticsLog() = default;
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  // Opens the log in folder (created if missing) and records the start-up. The app key
  // is checked for its form (32 lower-case hexadecimal characters) and never written.
  // False, with an error line, when the key is malformed or the file cannot be opened.
  bool Init(const std::string& folder, std::string_view appKey, std::string_view channel);
  bool isOpen() const { return fd_.load() >= 0; }
  void Close();

  void EnableOnlineConfig();
  void EnableCrashReport();
  // Switches remote switches and crash reporting off again (with Close: a fresh library).
  void DisableAll();
  // Echoes written lines to the engine log: all of them, or only errors (level >= 2).
  void SetEcho(bool enabled, int level);
  bool crashReportEnabled() const { return crashReport_.load(); }
  // The remote value of param (a string value as is, any other value as its JSON text),
  // or def when remote switches are off, the file or the key is missing, or it is damaged.
  std::string GetOnlineConfig(std::string_view param, std::string_view def) const;

  void OnStart();
  void OnEnd();
  void OnExit();
  void OnEvent(std::string_view name, std::string_view stage);
  void OnUse(std::string_view item, int count, std::string_view stage);
  void OnSubEnd(std::string_view stage);
  void OnError(std::string_view type, std::string_view message);
  // OnError for a fatal signal handler: no allocation and no lock, one write(2).
  void OnErrorFromSignal(const char* type, const char* message) const noexcept;

  std::string filePath() const;

 private:
  void Write(std::string_view kind, const std::string& fieldsJson);

  mutable std::mutex lock_;  // guards folder_ and the fd's life; lines need no lock
  std::string folder_;
  std::atomic<int> fd_{-1};
  std::atomic<bool> onlineConfig_{false};
  std::atomic<bool> crashReport_{false};
  std::atomic<bool> echo_{false};
  std::atomic<int> echoLevel_{0};
};

}  // namespace zv::platform
