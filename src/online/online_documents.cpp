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

std::vector<OnlineDocument> Table() {
  return {
      {OnlineConfigType::OnlineVersion,
       &OnlineConfigUrls::onlineVersionURL,
       "onlineVersionURL",
       "online_version.json",
       " 因网络问题，初始化失败！[升级]",
       "网络配置下载成功[线上版本]",
       false,
       [](OnlineConfigManager& manager, const std::string& text) {
         manager.checkVer = std::make_unique<CheckVersionUpdate>();
         manager.checkVer->Init(text);
       },
       nullptr,
       {{CheckVersionUpdatePanel::kPanelName, CheckVersionUpdatePanel::BuildTemplate}}},
      {OnlineConfigType::MultiAppRecommend,
       &OnlineConfigUrls::multiAppRecommendURL,
       "multiAppRecommendURL",
       "multi_app_recommend.json",
       " 因网络问题，初始化失败！[矩阵]",
       "网络配置下载成功[多应用引流]",
       true,
       [](OnlineConfigManager& manager, const std::string& text) {
         manager.appRecommend = std::make_unique<MultiAPPRecommend>();
         manager.appRecommend->Parse(text);
       },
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
       [](OnlineConfigManager& manager, const std::string& text) {
         manager.gameNotice = std::make_unique<ShowGameNotice>();
         manager.gameNotice->Init(text);
       },
       nullptr,
       {{ShowGameNoticePanel::kPanelName, ShowGameNoticePanel::BuildTemplate}}},
  };
}

}  // namespace

const std::vector<OnlineDocument>& OnlineDocuments() {
  static const std::vector<OnlineDocument> table = Table();
  return table;
}

}  // namespace OnlineConfigMng
