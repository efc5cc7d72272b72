#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "online/app_recommend/app_show_message.h"
#include "online/online_config_panel_base.h"

namespace zv {
class Node;
}

namespace OnlineConfigMng::APPRecommend {

// Every recommended app with its icon, name and one-line pitch; tapping one opens its
// store or download page.
class MultiAppRecommend_ListPanel : public OnlineConfigPanelBase {
 public:
  static constexpr const char* kPanelName = "MultiAppRecommend_ListPanel";

  zv::Handle<zv::Node> contentRectTrans;
  zv::Handle<zv::Node> infoPrefab;
  std::vector<AppShowMessage> appShowList;

  std::string_view PanelClassName() const override { return kPanelName; }
  void Show(const PanelArgs& args) override;
  // firstAppMsg (may be null) comes first, the other rows after it in list order.
  void SetShow(const AppShowMessage* firstAppMsg);
  void OnClickApp(const std::string& appDownloadURL);

  static std::shared_ptr<zv::Node> BuildTemplate();
};

}  // namespace OnlineConfigMng::APPRecommend
