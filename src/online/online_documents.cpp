/*
 * Holds the table that drives the module: URL lookup, template registration and the manager's Init
 * loop over its rows instead of naming the features. Parsing and installing are separate steps:
 * Parsed builds a feature from the text and returns a function that later moves it into the
 * manager. Row order is therefore also the order in which features are parsed, installed and
 * started.
 */
#include "online/online_documents.h"

#include "online/app_recommend/multi_app_recommend.h"
#include "online/app_recommend/multi_app_recommend_floating_panel.h"
#include "online/app_recommend/multi_app_recommend_list_panel.h"
#include "online/game_notice/show_game_notice.h"
#include "online/game_notice/show_game_notice_panel.h"
#include "online/online_config_manager.h"
#include "online/version_update/check_version_update.h"
#include "online/version_update/check_version_update_panel.h"

namespace OnlineConfigMng {

namespace {

using APPRecommend::MultiAPPRecommend;
using APPRecommend::MultiAppRecommend_FloatingPanel;
using APPRecommend::MultiAppRecommend_ListPanel;
using GameNotice::ShowGameNotice;
using GameNotice::ShowGameNoticePanel;
using VersionUpdate::CheckVersionUpdate;
using VersionUpdate::CheckVersionUpdatePanel;

// Reads the text with the feature's own parser; the feature lands in the manager's field
// only when installed.
template <class Feature, std::unique_ptr<Feature> OnlineConfigManager::*field,
          void (Feature::*read)(const std::string&)>
OnlineDocument::Install Parsed(const std::string& text) {
  // A std::function needs a copyable callable, which a lambda holding a unique_ptr is not. The
  // shared pointer around it makes copies possible, all referring to the same feature. If the
  // parser throws, the feature is destroyed here and no manager has been touched.
  auto feature = std::make_shared<std::unique_ptr<Feature>>(std::make_unique<Feature>());
  ((**feature).*read)(text);
  // Works once: the move empties the shared holder, so a second run, even through a copy of the
  // function, would set the field to null.
  return [feature](OnlineConfigManager& manager) { manager.*field = std::move(*feature); };
}

// The values are matched to OnlineDocument's fields by position. Four neighbours (setting key,
// file name, failure line, success line) are all plain C strings, so swapping two of them still
// compiles. A null start means that nothing has to run after the installation, and Init skips it.
std::vector<OnlineDocument> Table() {
  return {
      {OnlineConfigType::OnlineVersion,
       &OnlineConfigUrls::onlineVersionURL,
       "onlineVersionURL",
       "online_version.json",
       " 因网络问题，初始化失败！[升级]",
       "网络配置下载成功[线上版本]",
       false,
       Parsed<CheckVersionUpdate, &OnlineConfigManager::checkVer, &CheckVersionUpdate::Init>,
       nullptr,
       {{CheckVersionUpdatePanel::kPanelName, CheckVersionUpdatePanel::BuildTemplate}}},
      {OnlineConfigType::MultiAppRecommend,
       &OnlineConfigUrls::multiAppRecommendURL,
       "multiAppRecommendURL",
       "multi_app_recommend.json",
       " 因网络问题，初始化失败！[矩阵]",
       "网络配置下载成功[多应用引流]",
       true,
       Parsed<MultiAPPRecommend, &OnlineConfigManager::appRecommend, &MultiAPPRecommend::Parse>,
       // The icon callbacks reach the manager's downloader.
       [](OnlineConfigManager& manager) { manager.appRecommend->RequestMissingIcons(); },
       {{MultiAppRecommend_FloatingPanel::kPanelName,
         MultiAppRecommend_FloatingPanel::BuildTemplate},
        {MultiAppRecommend_ListPanel::kPanelName, MultiAppRecommend_ListPanel::BuildTemplate}}},
      {OnlineConfigType::GameNotice,
       &OnlineConfigUrls::gameNoticeURL,
       "gameNoticeURL",
       "game_notice.json",
       " 因网络问题，初始化失败！[矩阵]",
       "网络配置下载成功[游戏公告]",
       true,
       Parsed<ShowGameNotice, &OnlineConfigManager::gameNotice, &ShowGameNotice::Init>,
       nullptr,
       {{ShowGameNoticePanel::kPanelName, ShowGameNoticePanel::BuildTemplate}}},
  };
}

}  // namespace

const std::vector<OnlineDocument>& OnlineDocuments() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // Being local, it does not depend on the order in which static objects of other source files are
  // initialised.
  static const std::vector<OnlineDocument> table = Table();
  return table;
}

}  // namespace OnlineConfigMng
