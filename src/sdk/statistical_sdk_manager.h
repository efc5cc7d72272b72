#pragma once

#include <string>
#include <string_view>
#include <vector>

// The game's door to usage statistics and remote switches. Reporting calls do nothing
// until Init has run.
class StatisticalSdkManager {
 public:
  // The analytics app keys (from the build's SDK configuration at Init).
  static inline std::string androidAppId;
  static inline std::string iosAppId;
  static inline std::string talkingDataKey;
  static inline bool isInit = false;

  // Boot, right after the advertising start-up; also starts crash capture.
  static void Init(const std::string& channelId);
  // The event name is the elements joined with "/".
  static void OnEvent(const std::vector<std::string>& msg);
  static void OnUse(std::string_view name, int count);
  static void EndLevel(std::string_view name);
  static void StartLevel(std::string_view name);
  static void SetScore(std::string_view levelName, int score);
  // The remote switch value for name, or "" when there is none. Works before Init.
  static std::string GetOnLineConfig(std::string_view name);

  // ---- the events the screens send ----
  // A level ended: its sub-stage end and the event (levelName + "得分", score).
  static void OnLevelEnd(const std::string& levelName, int score);
  static void OnNewGame();
  static void OnFinalReportShown();
  static void OnRemoveBannerVideo();
  static void OnRetryVideo(const std::string& levelName);

  // Forgets the class-level state (a new process; tests).
  static void Reset();
};
