#pragma once

#include <memory>
#include <vector>

#include "engine/scene/object.h"
#include "online/app_recommend/app_recommend_panel.h"

namespace zv {
class Node;
}

namespace OnlineConfigMng::Utilities {
class AutoScrollView_Horizontal;
}

namespace OnlineConfigMng::APPRecommend {

// A small strip that scrolls through the recommended apps by itself; tapping an app opens
// the full list with that app first.
class MultiAppRecommend_FloatingPanel : public AppRecommendPanel {
 public:
  static constexpr const char* kPanelName = "MultiAppRecommend_FloatingPanel";

  zv::Handle<Utilities::AutoScrollView_Horizontal> autoScrollView;

  std::string_view PanelClassName() const override { return kPanelName; }
  void SetShow();
  void OnClickApp(const AppShowMessage& appMsg);

  static std::shared_ptr<zv::Node> BuildTemplate();
  // A strip of the game's own screen, placed under parent at its centre and hidden until
  // the module shows it.
  static MultiAppRecommend_FloatingPanel* CreateIn(zv::Node* parent);

 protected:
  void Shown() override { SetShow(); }
  void Refill() override { SetShow(); }
};

}  // namespace OnlineConfigMng::APPRecommend
