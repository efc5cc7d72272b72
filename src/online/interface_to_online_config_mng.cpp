/*
 * Downloads the configured documents one after another, builds the OnlineConfigManager from their
 * texts and forwards the game's calls to its features. SetUrls must come before Init, which reads
 * the URLs to decide whether there is anything to fetch. The finish event links the two halves:
 * the download routine raises it, and the handler added in Init creates the manager. Until that
 * has succeeded, Ready() is false and the open calls and the version check return their failure
 * values.
 */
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
using OnlineConfigMng::OnlineDocument;
using OnlineConfigMng::OnlineDocuments;
using zv::platform::WebResultKind;

}  // namespace

// The cast limits the assignment to the inherited URL fields; ids, limits and download state keep
// their values.
void InterfaceToOnlineConfigMng::SetUrls(const OnlineConfigMng::OnlineConfigUrls& urls) {
  static_cast<OnlineConfigMng::OnlineConfigUrls&>(*this) = urls;
}

void InterfaceToOnlineConfigMng::Init(const std::string& platform, const std::string& language) {
  platformId = platform;
  languageId = language;
  if (std::all_of(OnlineDocuments().begin(), OnlineDocuments().end(),
                  [this](const OnlineDocument& document) { return UrlOf(document).empty(); })) {
    // Nothing to download: the module counts as ready without a manager, so every
    // feature stops at its URL check.
    OnDownloadOnlineConfigFinish.Raise();
    // Set after the event, so a listener still sees false here. Ready() stays false even
    // afterwards, because no manager exists.
    initFinish = true;
    return;
  }
  zv::StartRoutine(this, DownloadRoutine());
  // Init is meant to be called once: a further call would start another routine and add this
  // handler again.
  OnDownloadOnlineConfigFinish.Add([this] { InitOnlineConfigManager(); });
}

// The first failed download ends the routine: later documents are not fetched, the event is not
// raised and initFinish stays false. Documents with an empty URL are skipped and do not count as
// failures.
zv::Routine InterfaceToOnlineConfigMng::DownloadRoutine() {
  for (const OnlineDocument& document : OnlineDocuments()) {
    const std::string& url = UrlOf(document);
    if (url.empty()) continue;
    zv::platform::WebRequestOptions options = requestOptions;
    // Lowers the cap but never raises it: a limit of 8 MiB becomes 1 MiB, one of 64 KiB stays. The
    // change is made on a copy, so requestOptions itself is untouched.
    options.maxBodyBytes = std::min(options.maxBodyBytes, kMaxDocumentBytes);
    // Only the documents that ship with the game may be local files.
    options.allowFile = OnlineConfigSources::IsBundledUrl(url);
    // Kept in a member while it runs so that OnDestroy can abort it; moved to a local afterwards,
    // which keeps the request alive while its text is read.
    current_ = zv::platform::HttpClient::Instance().Get(url, options);
    co_await current_;
    const zv::platform::WebRequestPtr request = std::move(current_);
    if (request->result() != WebResultKind::Success) {
      zv::Log::Error(request->error() + "\n" + document.downloadFailure);
      co_return;
    }
    std::string text = request->TakeText();
    if (document.logText) zv::Log::Info(text);
    onlineConfigDict[document.type] = std::move(text);
    zv::Log::Info(document.downloadSuccess);
  }
  // Must come before the check below, since InitOnlineConfigManager runs inside it and sets
  // managerFailed_. Listeners run while initFinish is still false, so a feature called from one
  // reports not ready.
  OnDownloadOnlineConfigFinish.Raise();
  // A document that could not be parsed leaves the module uninitialised.
  if (!managerFailed_) initFinish = true;
}

void InterfaceToOnlineConfigMng::InitOnlineConfigManager() {
  auto manager = OnlineConfigManager::Create();
  std::set<OnlineConfigType> bundled;
  for (const OnlineDocument& document : OnlineDocuments())
    if (OnlineConfigSources::IsBundledUrl(UrlOf(document))) bundled.insert(document.type);
  // The manager is published only after its Init succeeds, so onlineConfigManager never holds one
  // that failed to start.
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
  // Also the answer when the manager is there but has no version check.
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
    // A component of another type is refused with false, and the module's own panel is not opened
    // in its place.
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
  // Asks for the manager rather than Ready(), so closing before start-up does nothing. The text
  // must match the panel's kPanelName.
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
  // True means that the opening was requested, not that a notice appeared: the panel may have
  // nothing new to show.
  return true;
}
