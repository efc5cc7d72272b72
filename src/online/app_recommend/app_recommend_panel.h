#pragma once

#include <vector>

#include "engine/scene/object.h"
#include "online/app_recommend/app_show_message.h"
#include "online/online_config_panel_base.h"

namespace zv {
class Node;
}

namespace OnlineConfigMng::APPRecommend {

// What the more-apps strip and list share: one entry per shown app, built from the
// document the first time the panel is shown and kept while the panel lives.
class AppRecommendPanel : public OnlineConfigPanelBase {
 public:
  zv::Handle<zv::Node> contentRectTrans;
  zv::Handle<zv::Node> infoPrefab;
  std::vector<AppShowMessage> appShowList;

  // Activates the panel, builds its list while it is empty, then Shown().
  void Show(const PanelArgs& args) final;

 protected:
  // After Show: the strip fills its entries; the list leaves that to its opener.
  virtual void Shown() {}
  // Fills the entries again after a row went (its stored icon was unusable).
  virtual void Refill() = 0;
};

}  // namespace OnlineConfigMng::APPRecommend
