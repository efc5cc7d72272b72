#pragma once

#include <memory>
#include <string>

#include "engine/scene/object.h"
#include "online/online_config_panel_base.h"

namespace zv {
class Button;
class Node;
class Text;
}  // namespace zv

namespace OnlineConfigMng::VersionUpdate {

// Offers the update: what changed since the installed version, the update button and,
// unless the update is forced, a not-now button.
class CheckVersionUpdatePanel : public OnlineConfigPanelBase {
 public:
  static constexpr const char* kPanelName = "CheckVersionUpdatePanel";

  zv::Handle<zv::Button> btn_Update;
  zv::Handle<zv::Button> btn_DontUpdate;
  zv::Handle<zv::Text> txt_UpdateText;
  bool mustUpdate = false;

  std::string_view PanelClassName() const override { return kPanelName; }
  void SetParams(bool mustUpdate, const std::string& allUpdateTexts);
  void OnClickUpdate();
  void OnClickDontUpdate();

  // The panel's template tree.
  static std::shared_ptr<zv::Node> BuildTemplate();
};

}  // namespace OnlineConfigMng::VersionUpdate
