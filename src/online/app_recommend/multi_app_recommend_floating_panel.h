#pragma once

#include <memory>
#include <vector>

#include "engine/scene/object.h"
#include "online/app_recommend/app_show_message.h"
#include "online/online_config_panel_base.h"

namespace zv {
class Node;
}

namespace OnlineConfigMng::Utilities {
class AutoScrollView_Horizontal;
}

namespace OnlineConfigMng::APPRecommend {

// A small strip that scrolls through the recommended apps by itself; tapping an app opens
// the full list with that app first.
class MultiAppRecommend_FloatingPanel : public OnlineConfigPanelBase {
 public:
  static constexpr const char* kPanelName = "MultiAppRecommend_FloatingPanel";

  zv::Handle<zv::Node> contentRectTrans;
  zv::Handle<zv::Node> infoPrefab;
  zv::Handle<Utilities::AutoScrollView_Horizontal> autoScrollView;
  std::vector<AppShowMessage> appShowList;

  std::string_view PanelClassName() const override { return kPanelName; }
  void Show(const PanelArgs& args) override;
  void SetShow();
  void OnClickApp(const AppShowMessage& appMsg);

  static std::shared_ptr<zv::Node> BuildTemplate();
  // A strip of the game's own screen, placed under parent at its centre and hidden until
  // the module shows it.
  static MultiAppRecommend_FloatingPanel* CreateIn(zv::Node* parent);
};

}  // namespace OnlineConfigMng::APPRecommend
