/*
 * Fills the update panel and answers its two buttons. SetParams stores whether the update is
 * forced, and OnClickUpdate uses that to decide whether the panel closes before it opens the
 * platform's link from the parsed version document.
 */
#include "online/version_update/check_version_update_panel.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/online_config_manager.h"
#include "online/online_config_sources.h"
#include "online/version_update/check_version_update.h"
#include "platform/device/url_opener.h"

namespace OnlineConfigMng::VersionUpdate {

void CheckVersionUpdatePanel::SetParams(bool forced, const std::string& allUpdateTexts) {
  mustUpdate = forced;
  if (btn_DontUpdate) btn_DontUpdate->node()->SetActive(!forced);
  if (txt_UpdateText) txt_UpdateText->SetText(allUpdateTexts);
}

void CheckVersionUpdatePanel::OnClickUpdate() {
  // A forced update keeps the panel open, so tapping the button does not dismiss it.
  if (!mustUpdate) Close();
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  if (!manager || !manager->checkVer) return;
  const auto& paths = manager->checkVer->OnlineVersionInfos().updatePathDict;
  auto it = paths.find(manager->LocalPlatformId());
  if (it == paths.end()) {
    zv::Log::Errorf("线上版本文档没有平台{}的更新路径", manager->LocalPlatformId());
    return;
  }
  const std::string link = OnlineConfigSources::CheckedLink(it->second, "更新路径");
  // An empty result from CheckedLink opens nothing.
  if (!link.empty()) zv::platform::UrlOpener::Open(link);
}

void CheckVersionUpdatePanel::OnClickDontUpdate() {
  Close();
}

}  // namespace OnlineConfigMng::VersionUpdate
