/*
 * Reads the more-apps document and turns it into rows for the panels. Init parses the text into
 * info_ and then fetches icons that have no file yet; BuildShowList later filters the same info_
 * by language, platform and running app. An app with a stored icon is returned at once and its
 * icon follows through one callback, while an app without one reaches the panel only through the
 * other, after its download. Language, platform and download handler come from the
 * OnlineConfigManager instance, and without it no rows or requests are made.
 */
#include "online/app_recommend/multi_app_recommend.h"

#include "engine/core/log.h"
#include "online/app_recommend/multi_app_recommend_floating_panel.h"
#include "online/app_recommend/multi_app_recommend_list_panel.h"
#include "online/download_handler.h"
#include "online/icon_decoder.h"
#include "online/local_file_store_path.h"
#include "online/online_config_manager.h"
#include "online/online_config_sources.h"
#include "online/online_expand.h"
#include "platform/storage/file_system.h"

namespace OnlineConfigMng::APPRecommend {

namespace {

using zv::platform::FileSystem;

// Downloads an app's icon; the app is handed to `later` with its icon once it is stored.
void RequestIcon(const std::string& url, AppShowMessage message,
                 std::function<void(AppShowMessage)> later) {
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  // A request dropped here never calls `later`, so the app doesn't appear in that panel.
  if (url.empty() || !manager || !manager->downloadHandler) return;
  const std::string name = message.appName;
  manager->downloadHandler->MultiAppRecommend_DownloadIconFromServer(
      url, name, [later, message](const std::vector<std::uint8_t>& bytes) {
        IconDecoder::Instance().DecodeBytes(bytes, [later, message](zv::SpritePtr sprite) mutable {
          message.appIcon = std::move(sprite);
          // Bytes that don't decode end here without a call, so `later` can count on an icon being
          // set.
          if (message.appIcon && later) later(std::move(message));
        });
      });
}

std::string IconUrl(const AppInfo& app, const OnlineConfigManager& manager) {
  return OnlineConfigSources::ResolveDocumentUrl(
      app.appIconURL, manager.IsBundled(OnlineConfigType::MultiAppRecommend), "应用图标地址");
}

}  // namespace

void MultiAPPRecommend::Init(const std::string& appRecommendText) {
  // Must come first, as the icon requests read info_; if it throws, no icon is requested.
  Parse(appRecommendText);
  RequestMissingIcons();
}

void MultiAPPRecommend::Parse(const std::string& appRecommendText) {
  data_ = appRecommendText;
  // Starts from empty so that parsing again replaces the apps and doesn't append to them.
  info_ = MultiAppInfo{};
  zv::Log::Info(data_);
  DocumentReader doc("多应用引流", data_);
  const auto& all = doc.Object(doc.root(), "AllGames", "AllGames");
  for (auto it = all.begin(); it != all.end(); ++it) {
    // The paths grow with the nesting, as in AllGames/<key>/多语言信息/<language>, so that a failure
    // names the exact member.
    const std::string path = "AllGames/" + it.key();
    if (!it->is_object()) doc.Fail(path, "应为JSON对象的成员");
    AppInfo app;
    app.packageName = doc.TextMember(*it, "包名", path + "/包名");
    const std::string infoPath = path + "/多语言信息";
    const auto& languages = doc.Object(*it, "多语言信息", infoPath);
    for (auto lang = languages.begin(); lang != languages.end(); ++lang) {
      const std::string langPath = infoPath + "/" + lang.key();
      if (!lang->is_object()) doc.Fail(langPath, "应为JSON对象的成员");
      app.languageIntroDict[lang.key()] = doc.Map(*lang, langPath);
    }
    app.appIconURL = doc.TextMember(*it, "应用图标地址", path + "/应用图标地址");
    app.downloadURLDict =
        doc.Map(doc.Object(*it, "下载地址", path + "/下载地址"), path + "/下载地址");
    // Appending to a vector keeps the order in which the members are iterated, which is the order
    // the panels show.
    info_.appInfoDict.emplace_back(it.key(), std::move(app));
  }
}

// The pointer leads into the app's own map, so it is good only until the next Parse replaces
// info_. A missing language, a missing name and an empty name all give nullptr.
const std::string* MultiAPPRecommend::DisplayName(const AppInfo& app, const std::string& language) {
  auto texts = app.languageIntroDict.find(language);
  if (texts == app.languageIntroDict.end()) return nullptr;
  auto name = texts->second.find("name");
  return name == texts->second.end() || name->second.empty() ? nullptr : &name->second;
}

void MultiAPPRecommend::RequestMissingIcons() {
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  if (!manager || !manager->downloadHandler) return;
  for (const auto& [key, app] : info_.appInfoDict) {
    const std::string* name = DisplayName(app, manager->LocalLanguageId());
    // Icon files are named after the display name, so a language with a different name for the app
    // needs a file of its own.
    if (!name || FileSystem::Exists(LocalFileStorePath::IconFilePath(*name))) continue;
    const std::string url = IconUrl(app, *manager);
    if (!url.empty())
      manager->downloadHandler->MultiAppRecommend_DownloadIconFromServer(url, *name, {});
  }
}

std::vector<AppShowMessage> MultiAPPRecommend::BuildShowList(
    std::function<void(AppShowMessage)> later, IconArrived icon) const {
  std::vector<AppShowMessage> list;
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  if (!manager) return list;
  const std::string& language = manager->LocalLanguageId();
  for (const auto& [key, app] : info_.appInfoDict) {
    // The running app is not recommended to its own player.
    if (app.packageName == manager->appPackageName) continue;
    const std::string* name = DisplayName(app, language);
    if (!name) {
      zv::Log::Infof("应用{}没有语言{}的名称，不显示", key, language);
      continue;
    }
    // at() can't throw here: DisplayName found a name, so the language has an entry.
    const auto& texts = app.languageIntroDict.at(language);
    auto intro = texts.find("introduction");
    auto link = app.downloadURLDict.find(manager->LocalPlatformId());
    if (link == app.downloadURLDict.end() || link->second.empty()) continue;
    // The introduction is optional and becomes an empty line; the link is not, and a row whose
    // checked link comes back empty is skipped below.
    AppShowMessage message{nullptr, *name, intro != texts.end() ? intro->second : std::string(),
                           OnlineConfigSources::CheckedLink(link->second, "下载地址")};
    if (message.appDownloadURL.empty()) continue;
    const std::string iconPath = LocalFileStorePath::IconFilePath(*name);
    const std::string url = IconUrl(app, *manager);
    if (FileSystem::IsFile(iconPath)) {
      // Everything is captured by value, since decoding may finish after this function and its
      // locals are gone.
      IconDecoder::Instance().DecodeFile(
          iconPath, [icon, later, message, iconPath, url](zv::SpritePtr sprite) {
            // Noted before the sprite is moved into the callback, which would leave it null for
            // the test below.
            const bool usable = sprite != nullptr;
            // Runs before the new request, so the panel drops the row of an unusable icon first
            // and `later` can then add the app again without a duplicate.
            if (icon) icon(message.appName, std::move(sprite));
            if (usable) return;
            // A stored icon that no longer decodes is fetched again.
            FileSystem::Delete(iconPath);
            RequestIcon(url, message, later);
          });
      // Goes out with a null icon; the decode callback holds its own copy of the message, so
      // moving it here is fine.
      list.push_back(std::move(message));
      continue;
    }
    // Not added to the list: this app shows up only when `later` receives it.
    RequestIcon(url, std::move(message), later);
  }
  return list;
}

void MultiAPPRecommend::OpenAppRecommend_FloatingPanel() {
  if (OnlineConfigManager* manager = OnlineConfigManager::instance.get())
    manager->uiManager->ShowUIPanel(MultiAppRecommend_FloatingPanel::kPanelName);
}

void MultiAPPRecommend::OpenAppRecommend_ListPanel_OpenDirectly() {
  if (OnlineConfigManager* manager = OnlineConfigManager::instance.get())
    manager->uiManager->ShowUIPanel(
        MultiAppRecommend_ListPanel::kPanelName, [](OnlineConfigPanelBase* panel) {
          // The callback gets the base type, so the cast leaves a null or a panel of another type
          // alone.
          if (auto* list = dynamic_cast<MultiAppRecommend_ListPanel*>(panel))
            list->SetShow(nullptr);
        });
}

}  // namespace OnlineConfigMng::APPRecommend
