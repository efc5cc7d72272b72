/*
 * Passes the game's reporting calls to AppLogger once Init has set isInit; before that, events,
 * uses and level ends are dropped. Init copies the keys from SdkConfig and starts the analytics
 * library, and the screen-specific methods at the end build their events through OnEvent.
 */
#include "sdk/statistical_sdk_manager.h"

#include "sdk/app_logger.h"
#include "sdk/sdk_config.h"

namespace {
constexpr const char* kCurrentStage = "@last";
}  // namespace

void StatisticalSdkManager::Init(const std::string& channelId) {
  const SdkConfig& config = SdkConfig::Current();
  androidAppId = config.androidAppId;
  iosAppId = config.iosAppId;
  talkingDataKey = config.talkingDataKey;
  AppLogger::init(androidAppId, channelId);
  AppLogger::enableOnlineConfig();
  AppLogger::enableCrashReport();
  // Set last, so reporting calls stay blocked until the library has been started.
  isInit = true;
}

void StatisticalSdkManager::OnEvent(const std::vector<std::string>& msg) {
  if (!isInit) return;
  std::string name;
  for (std::size_t i = 0; i < msg.size(); ++i) {
    // The slash goes before each element but the first: "广告", "视频", "去广告" become "广告/视频/去广告", and
    // a single element gets none.
    if (i > 0) name += '/';
    name += msg[i];
  }
  AppLogger::onEvent(name, kCurrentStage);
}

void StatisticalSdkManager::OnUse(std::string_view name, int count) {
  if (!isInit) return;
  AppLogger::onUse(name, count, kCurrentStage);
}

void StatisticalSdkManager::EndLevel(std::string_view name) {
  if (!isInit) return;
  AppLogger::onSubEnd(name);
}

// Level starts and scores are not reported; the calls stay so the game's reporting points
// are in one place.
void StatisticalSdkManager::StartLevel(std::string_view) {}
void StatisticalSdkManager::SetScore(std::string_view, int) {}

std::string StatisticalSdkManager::GetOnLineConfig(std::string_view name) {
  return AppLogger::getOnlineConfig(name, "");
}

void StatisticalSdkManager::OnLevelEnd(const std::string& levelName, int score) {
  EndLevel(levelName);
  // For level "3" and score 120 the event name is "3得分/120".
  OnEvent({levelName + "得分", std::to_string(score)});
  SetScore(levelName, score);
}

void StatisticalSdkManager::OnNewGame() {
  OnEvent({"游戏完成度", "开始游戏"});
}

void StatisticalSdkManager::OnFinalReportShown() {
  OnEvent({"游戏完成度", "完成所有挑战"});
}

void StatisticalSdkManager::OnRemoveBannerVideo() {
  OnEvent({"广告", "视频", "去广告"});
}

void StatisticalSdkManager::OnRetryVideo(const std::string& levelName) {
  OnEvent({"广告", "视频", "重新玩", levelName});
}

// Resets this class only: AppLogger stays initialised, so a following Init would open the library
// again only after AppLogger::Shutdown.
void StatisticalSdkManager::Reset() {
  androidAppId.clear();
  iosAppId.clear();
  talkingDataKey.clear();
  isInit = false;
}
