#include "online/interface_to_online_config_mng.h"

#include "engine/core/log.h"

bool InterfaceToOnlineConfigMng::AnyUrlConfigured() const {
  return !onlineVersionURL.empty() || !multiAppRecommendURL.empty() || !gameNoticeURL.empty();
}

void InterfaceToOnlineConfigMng::Init(const std::string& platform, const std::string& language) {
  platformId = platform;
  languageId = language;
  if (!AnyUrlConfigured()) {
    // Nothing to download: the download step ends at once and the module counts as ready
    // without a manager, so every feature stops at its URL check.
    FinishDownloads();
    return;
  }
  // This build carries no document downloader: the module stays uninitialised, which
  // every entry operation answers with its neutral value.
  zv::Log::Error("线上配置模块未包含在此版本中，线上功能不可用");
}

void InterfaceToOnlineConfigMng::FinishDownloads() {
  OnDownloadOnlineConfigFinish.Raise();
  initFinish = true;
}

int InterfaceToOnlineConfigMng::CheckVersionUpdate() {
  if (onlineVersionURL.empty()) {
    zv::Log::Error("没有配置线上版本URL！！");
    return 999;
  }
  return -999;
}

bool InterfaceToOnlineConfigMng::OpenAppRecommend_FloatingPanel(zv::Component*) {
  if (multiAppRecommendURL.empty()) {
    zv::Log::Error("没有配置多应用引流URL！！");
    return false;
  }
  return false;
}

bool InterfaceToOnlineConfigMng::OpenAppRecommend_ListPanel() {
  if (multiAppRecommendURL.empty()) {
    zv::Log::Error("没有配置多应用引流URL！！");
    return false;
  }
  return false;
}

// The panels exist only once a manager was built, which needs the downloaded documents.
void InterfaceToOnlineConfigMng::CloseAppRecommend_FloatingPanel() {}
void InterfaceToOnlineConfigMng::CloseAppRecommend_ListPanel() {}

bool InterfaceToOnlineConfigMng::OpenGameNoticePanel_AutoOpen() {
  if (gameNoticeURL.empty()) {
    zv::Log::Error("没有配置游戏公告URL！！");
    return false;
  }
  return false;
}
