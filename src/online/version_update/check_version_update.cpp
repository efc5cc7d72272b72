/*
 * Parses the online version document and decides whether to offer an update. Init must run before
 * CheckVersion, which looks up the local platform's latest and minimum versions, compares them as
 * integers with the app's version and opens the panel with the texts from GetUpdateTexts. The
 * parsed data stays in info_, where the update panel later finds its link.
 */
#include "online/version_update/check_version_update.h"

#include "engine/core/log.h"
#include "online/online_config_manager.h"
#include "online/online_expand.h"
#include "online/version_update/check_version_update_panel.h"

namespace OnlineConfigMng::VersionUpdate {

void CheckVersionUpdate::Init(const std::string& onlineVersionText) {
  data_ = onlineVersionText;
  ParseOnlineData();
}

void CheckVersionUpdate::ParseOnlineData() {
  // Entries from an earlier parse must not survive into this one. If a section fails, the
  // exception leaves info_ with the sections read before it.
  info_ = OnlineVersionInfo{};
  zv::Log::Info(data_);
  DocumentReader doc("线上版本", data_);
  const auto& root = doc.root();
  info_.latestVersionDict = doc.Map(doc.Object(root, "最新版本", "最新版本"), "最新版本");
  info_.minimumVersionDict = doc.Map(doc.Object(root, "最小版本", "最小版本"), "最小版本");
  const auto& updates = doc.Object(root, "更新内容", "更新内容");
  for (auto it = updates.begin(); it != updates.end(); ++it) {
    const std::string path = "更新内容/" + it.key();
    if (!it->is_object()) doc.Fail(path, "应为JSON对象的成员");
    info_.updateDict[it.key()] = doc.Table(*it, path);
  }
  info_.updatePathDict = doc.Map(doc.Object(root, "更新路径", "更新路径"), "更新路径");
  if (const auto* custom = doc.OptionalObject(root, "自定义参数", "自定义参数"))
    info_.customedParamDict = doc.Map(*custom, "自定义参数");
}

int CheckVersionUpdate::CheckVersion() {
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  // Here -1 means that no check was possible, not that the app is up to date.
  if (!manager) return -1;
  const std::string& platform = manager->LocalPlatformId();
  auto latestIt = info_.latestVersionDict.find(platform);
  auto minimumIt = info_.minimumVersionDict.find(platform);
  if (latestIt == info_.latestVersionDict.end() || minimumIt == info_.minimumVersionDict.end()) {
    // Nothing is published for this platform: nothing to offer.
    zv::Log::Errorf("线上版本文档没有平台{}的版本", platform);
    return -1;
  }
  const int local = Expand::StringToNumberVersion(manager->appVersion);
  const int latest = Expand::StringToNumberVersion(latestIt->second);
  const int minimum = Expand::StringToNumberVersion(minimumIt->second);
  // A latest version that cannot be read became 0, so it ends here and offers nothing.
  if (local >= latest) return -1;
  // Local 1.2.0 (1002000) against minimum 1.3.0 (1003000) is forced; against minimum 1.1.0
  // (1001000) it is optional.
  const bool mustUpdate = local < minimum;
  const std::string texts = GetUpdateTexts(local);
  // The callback holds copies, so it does not depend on this call's locals still existing.
  manager->uiManager->ShowUIPanel(CheckVersionUpdatePanel::kPanelName,
                                  [mustUpdate, texts](OnlineConfigPanelBase* panel) {
                                    if (auto* p = dynamic_cast<CheckVersionUpdatePanel*>(panel))
                                      p->SetParams(mustUpdate, texts);
                                  });
  return mustUpdate ? 1 : 0;
}

std::string CheckVersionUpdate::GetUpdateTexts(int localVersion) const {
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  if (!manager) return {};
  auto it = info_.updateDict.find(manager->LocalLanguageId());
  // Without texts for the language the result is empty, and CheckVersion still shows the panel.
  if (it == info_.updateDict.end()) return {};
  std::string texts;
  for (const auto& [version, text] : it->second) {
    if (Expand::StringToNumberVersion(version) > localVersion) texts += text + "\n";
  }
  if (!texts.empty()) texts.pop_back();
  return texts;
}

}  // namespace OnlineConfigMng::VersionUpdate
