/*
 * Turns the downloaded document texts into a running module. Init parses them into install steps,
 * publishes the manager as the shared instance, builds the canvas with its download handler, then
 * runs the install steps and after them the start steps. The panel templates must be registered
 * before the canvas path is instantiated, and a document that fails to parse is the one case where
 * Init returns false.
 */
#include "online/online_config_manager.h"

#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "online/app_recommend/multi_app_recommend.h"
#include "online/download_handler.h"
#include "online/game_notice/show_game_notice.h"
#include "online/online_document.h"
#include "online/online_documents.h"
#include "online/online_panel_templates.h"
#include "online/version_update/check_version_update.h"
#include "platform/device/application.h"

namespace OnlineConfigMng {

std::shared_ptr<OnlineConfigManager> OnlineConfigManager::instance;

OnlineConfigManager::OnlineConfigManager()
    : appVersion(zv::platform::Application::Version()),
      appPackageName(zv::platform::Application::PackageIdentifier()) {}
OnlineConfigManager::~OnlineConfigManager() = default;

bool OnlineConfigManager::Init(const std::string& platformId, const std::string& languageId,
                               const std::map<OnlineConfigType, std::string>& onlineConfigDict,
                               std::set<OnlineConfigType> bundled) {
  platformId_ = platformId;
  languageId_ = languageId;
  dict_ = onlineConfigDict;
  bundled_ = std::move(bundled);

  // Every document is parsed before anything is shown, so a bad one leaves nothing
  // half built behind.
  std::vector<OnlineDocument::Install> parsed;
  try {
    // A type absent from the map is skipped. With only GameNotice in it, a new manager gets one
    // install step, and checkVer and appRecommend stay null.
    for (const OnlineDocument& document : OnlineDocuments())
      if (auto it = dict_.find(document.type); it != dict_.end())
        parsed.push_back(document.parse(it->second));
  } catch (const DocumentError& e) {
    zv::Log::Errorf("线上配置文档无法使用，线上功能已关闭：{}", e.what());
    return false;
  }

  // shared_from_this needs a shared pointer that already owns the manager, which Create provides.
  // Because parsing comes first, a bad document leaves the previous instance published.
  instance = shared_from_this();
  uiManager = std::make_unique<OnlineConfigUIManager>();
  RegisterPanelTemplates();
  zv::Node* canvasNode = zv::Templates::Instantiate(canvasPath, nullptr);
  if (canvasNode) {
    onlineConfigCanvas = canvasNode->GetComponent<zv::Canvas>();
    downloadHandler = canvasNode->AddComponent<DownloadHandler>();
    downloadHandler->Init();
  }
  for (const OnlineDocument::Install& install : parsed) install(*this);
  // Started once the manager is complete: their callbacks reach it.
  for (const OnlineDocument& document : OnlineDocuments())
    if (document.start && dict_.count(document.type)) document.start(*this);
  return true;
}

}  // namespace OnlineConfigMng
