/*
 * Makes the canvas and the panels of the online module available as templates.
 * RegisterPanelTemplates pairs the path of each with a builder function, and RegisterPanel forms a
 * panel's path from the shared pattern and the panel's name. The builders are passed on as
 * functions and not called here.
 */
#include "online/online_panel_templates.h"

#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "online/app_recommend/multi_app_recommend_floating_panel.h"
#include "online/app_recommend/multi_app_recommend_list_panel.h"
#include "online/game_notice/show_game_notice_panel.h"
#include "online/online_config_manager.h"
#include "online/version_update/check_version_update_panel.h"

namespace OnlineConfigMng {

namespace {

// Above every screen of the game.
constexpr int kCanvasSortingOrder = 100;
// The panels are laid out for a portrait phone screen, 1080 × 1920 design units.
constexpr float kPortraitDesignHeight = 1920.0f;

std::shared_ptr<zv::Node> BuildCanvas() {
  auto root = zv::Node::CreateRect("OnlineConfigCanvas");
  auto* canvas = root->AddComponent<zv::Canvas>();
  canvas->SetSortingOrder(kCanvasSortingOrder);
  canvas->SetMinDesignHeight(kPortraitDesignHeight);
  return root;
}

void RegisterPanel(const char* name, zv::Templates::Builder builder) {
  std::string path = OnlineConfigUIManager::kPanelPath;
  // The pattern must contain "{0}", which is three characters long: without it find returns npos
  // and replace throws std::out_of_range.
  path.replace(path.find("{0}"), 3, name);
  // A path that is already registered keeps its first builder, so a repeated call changes nothing.
  if (!zv::Templates::Has(path)) zv::Templates::Register(path, std::move(builder));
}

}  // namespace

void RegisterPanelTemplates() {
  if (!zv::Templates::Has(OnlineConfigManager::kCanvasPath))
    zv::Templates::Register(OnlineConfigManager::kCanvasPath, BuildCanvas);
  RegisterPanel(VersionUpdate::CheckVersionUpdatePanel::kPanelName,
                VersionUpdate::CheckVersionUpdatePanel::BuildTemplate);
  RegisterPanel(GameNotice::ShowGameNoticePanel::kPanelName,
                GameNotice::ShowGameNoticePanel::BuildTemplate);
  RegisterPanel(APPRecommend::MultiAppRecommend_FloatingPanel::kPanelName,
                APPRecommend::MultiAppRecommend_FloatingPanel::BuildTemplate);
  RegisterPanel(APPRecommend::MultiAppRecommend_ListPanel::kPanelName,
                APPRecommend::MultiAppRecommend_ListPanel::BuildTemplate);
}

}  // namespace OnlineConfigMng
