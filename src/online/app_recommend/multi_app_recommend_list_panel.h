#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "online/app_recommend/app_recommend_panel.h"

namespace zv {
class Node;
}

namespace OnlineConfigMng::APPRecommend {

// Every recommended app with its icon, name and one-line pitch; tapping one opens its
// store or download page.
class MultiAppRecommend_ListPanel : public AppRecommendPanel {
 public:
  static constexpr const char* kPanelName = "MultiAppRecommend_ListPanel";

  std::string_view PanelClassName() const override { return kPanelName; }
  // firstAppMsg (may be null) comes first, the other rows after it in list order.
  void SetShow(const AppShowMessage* firstAppMsg);
  void OnClickApp(const std::string& appDownloadURL);

  static std::shared_ptr<zv::Node> BuildTemplate();

 protected:
  void Refill() override { SetShow(nullptr); }
};

}  // namespace OnlineConfigMng::APPRecommend
