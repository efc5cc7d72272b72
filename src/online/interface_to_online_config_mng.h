#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "online/online_config_type.h"
#include "online/online_documents.h"
#include "platform/net/web_request.h"

namespace OnlineConfigMng {
class OnlineConfigManager;
}  // namespace OnlineConfigMng

// The game's only way into the online configuration: it downloads the documents at boot
// (version, more-apps, notices) from the URLs of the scene configuration (the URL fields
// it inherits) and then offers the features built on them. An empty URL switches its
// feature off.
class InterfaceToOnlineConfigMng : public zv::Component, public OnlineConfigMng::OnlineConfigUrls {
 public:
  using VoidNullFunction = zv::Event<>;

  // Fired once when every configured document has been downloaded.
  VoidNullFunction OnDownloadOnlineConfigFinish;
  bool initFinish = false;
  std::string platformId;
  std::string languageId;
  std::shared_ptr<OnlineConfigMng::OnlineConfigManager> onlineConfigManager;
  std::map<OnlineConfigType, std::string> onlineConfigDict;
  // Limits of the document requests (the HTTP client's size cap and time-outs).
  zv::platform::WebRequestOptions requestOptions;
  // No document is read past this size, whatever requestOptions allow: the largest real
  // one is a few kilobytes, and a parsed document takes many times its text in memory.
  static constexpr std::size_t kMaxDocumentBytes = 1u << 20;

  // Sets the document URLs.
  void SetUrls(const OnlineConfigMng::OnlineConfigUrls& urls);
  // Stores the ids and starts the downloads; returns at once.
  void Init(const std::string& platformId, const std::string& languageId);
  // 999 when no version URL is configured, -999 before initialisation.
  int CheckVersionUpdate();
  // uiPanel: a floating panel placed in the caller's own screen, or nullptr.
  bool OpenAppRecommend_FloatingPanel(zv::Component* uiPanel);
  bool OpenAppRecommend_ListPanel();
  void CloseAppRecommend_FloatingPanel();
  void CloseAppRecommend_ListPanel();
  bool OpenGameNoticePanel_AutoOpen();

 protected:
  void OnDestroy() override;

 private:
  zv::Routine DownloadRoutine();
  void InitOnlineConfigManager();
  bool Ready() const;
  const std::string& UrlOf(const OnlineConfigMng::OnlineDocument& document) const {
    return this->*document.url;
  }

  bool managerFailed_ = false;
  zv::platform::WebRequestPtr current_;
};
