#include "online/interface_to_online_config_mng.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "online/app_recommend/multi_app_recommend.h"
#include "online/game_notice/show_game_notice.h"
#include "online/online_config_manager.h"
#include "online/online_config_panel_base.h"
#include "online/online_config_sources.h"
#include "online/version_update/check_version_update.h"
#include "platform/net/http_client.h"

namespace {

using OnlineConfigMng::OnlineConfigManager;
using OnlineConfigMng::OnlineConfigSources;
using zv::platform::WebResultKind;

struct Step {
  OnlineConfigType type;
  const std::string* url;
  const char* failure;
  const char* success;
  bool logText;
};

}  // namespace

void InterfaceToOnlineConfigMng::SetUrls(const OnlineConfigMng::OnlineConfigUrls& urls) {
  onlineVersionURL = urls.onlineVersionURL;
  multiAppRecommendURL = urls.multiAppRecommendURL;
  gameNoticeURL = urls.gameNoticeURL;
}

void InterfaceToOnlineConfigMng::Init(const std::string& platform, const std::string& language) {
  platformId = platform;
  languageId = language;
  if (onlineVersionURL.empty() && multiAppRecommendURL.empty() && gameNoticeURL.empty()) {
    // Nothing to download: the module counts as ready without a manager, so every
    // feature stops at its URL check.
    OnDownloadOnlineConfigFinish.Raise();
    initFinish = true;
    return;
  }
  zv::StartRoutine(this, DownloadRoutine());
  OnDownloadOnlineConfigFinish.Add([this] { InitOnlineConfigManager(); });
}

zv::Routine InterfaceToOnlineConfigMng::DownloadRoutine() {
  const Step steps[] = {
      {OnlineConfigType::OnlineVersion, &onlineVersionURL, " 因网络问题，初始化失败！[升级]",
       "网络配置下载成功[线上版本]", false},
      {OnlineConfigType::MultiAppRecommend, &multiAppRecommendURL,
       " 因网络问题，初始化失败！[矩阵]", "网络配置下载成功[多应用引流]", true},
      {OnlineConfigType::GameNotice, &gameNoticeURL, " 因网络问题，初始化失败！[矩阵]",
       "网络配置下载成功[游戏公告]", true},
  };
  for (const Step& step : steps) {
    if (step.url->empty()) continue;
    zv::platform::WebRequestOptions options = requestOptions;
    options.maxBodyBytes = std::min(options.maxBodyBytes, kMaxDocumentBytes);
    // Only the documents that ship with the game may be local files.
    options.allowFile = OnlineConfigSources::IsBundledUrl(*step.url);
    current_ = zv::platform::HttpClient::Instance().Get(*step.url, options);
    co_await current_;
    const zv::platform::WebRequestPtr request = std::move(current_);
    if (request->result() != WebResultKind::Success) {
      zv::Log::Error(request->error() + "\n" + step.failure);
      co_return;
    }
    std::string text = request->TakeText();
    if (step.logText) zv::Log::Info(text);
    onlineConfigDict[step.type] = std::move(text);
    zv::Log::Info(step.success);
  }
  OnDownloadOnlineConfigFinish.Raise();
  // A document that could not be parsed leaves the module uninitialised.
  if (!managerFailed_) initFinish = true;
}

void InterfaceToOnlineConfigMng::InitOnlineConfigManager() {
  auto manager = OnlineConfigManager::Create();
  std::set<OnlineConfigType> bundled;
  for (const auto& [type, url] :
       {std::pair{OnlineConfigType::OnlineVersion, &onlineVersionURL},
        std::pair{OnlineConfigType::MultiAppRecommend, &multiAppRecommendURL},
        std::pair{OnlineConfigType::GameNotice, &gameNoticeURL}})
    if (OnlineConfigSources::IsBundledUrl(*url)) bundled.insert(type);
  if (!manager->Init(platformId, languageId, onlineConfigDict, std::move(bundled))) {
    managerFailed_ = true;
    return;
  }
  onlineConfigManager = std::move(manager);
}

void InterfaceToOnlineConfigMng::OnDestroy() {
  if (current_) current_->Abort();
}

bool InterfaceToOnlineConfigMng::Ready() const {
  return initFinish && onlineConfigManager;
}

int InterfaceToOnlineConfigMng::CheckVersionUpdate() {
  if (onlineVersionURL.empty()) {
    zv::Log::Error("没有配置线上版本URL！！");
    return 999;
  }
  if (!Ready() || !onlineConfigManager->checkVer) return -999;
  return onlineConfigManager->checkVer->CheckVersion();
}

bool InterfaceToOnlineConfigMng::OpenAppRecommend_FloatingPanel(zv::Component* uiPanel) {
  if (multiAppRecommendURL.empty()) {
    zv::Log::Error("没有配置多应用引流URL！！");
    return false;
  }
  if (!Ready() || !onlineConfigManager->appRecommend) return false;
  if (uiPanel) {
    auto* panel = dynamic_cast<OnlineConfigMng::OnlineConfigPanelBase*>(uiPanel);
    if (!panel) return false;
    onlineConfigManager->uiManager->InvokeShowFunc(panel);
  } else {
    onlineConfigManager->appRecommend->OpenAppRecommend_FloatingPanel();
  }
  return true;
}

bool InterfaceToOnlineConfigMng::OpenAppRecommend_ListPanel() {
  if (multiAppRecommendURL.empty()) {
    zv::Log::Error("没有配置多应用引流URL！！");
    return false;
  }
  if (!Ready() || !onlineConfigManager->appRecommend) return false;
  onlineConfigManager->appRecommend->OpenAppRecommend_ListPanel_OpenDirectly();
  return true;
}

void InterfaceToOnlineConfigMng::CloseAppRecommend_FloatingPanel() {
  if (onlineConfigManager)
    onlineConfigManager->uiManager->CloseUIPanelByName("MultiAppRecommend_FloatingPanel");
}

void InterfaceToOnlineConfigMng::CloseAppRecommend_ListPanel() {
  if (onlineConfigManager)
    onlineConfigManager->uiManager->CloseUIPanelByName("MultiAppRecommend_ListPanel");
}

bool InterfaceToOnlineConfigMng::OpenGameNoticePanel_AutoOpen() {
  if (gameNoticeURL.empty()) {
    zv::Log::Error("没有配置游戏公告URL！！");
    return false;
  }
  if (!Ready() || !onlineConfigManager->gameNotice) return false;
  onlineConfigManager->gameNotice->OpenShowGameNoticePanel_AutoOpen();
  return true;
}
