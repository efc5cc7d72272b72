#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/object.h"
#include "online/online_config_panel_base.h"

namespace OnlineConfigMng {

// Loads the module's panels by name the first time they are asked for, keeps them and
// shows them again later; also registers panels that a game placed in its own screens.
class OnlineConfigUIManager {
 public:
  static constexpr const char* kPanelPath = "Prefab/Panel/{0}";

  std::string panelPath = kPanelPath;
  std::map<std::string, zv::Handle<OnlineConfigPanelBase>, std::less<>> panelDict;

  // Shows the named panel under the module's canvas, loading it on first use; the
  // callback (optional) runs after the panel's Show.
  void ShowUIPanel(const std::string& panelName, const VoidPanelBaseFunc& OnPanelLoaded = {},
                   const PanelArgs& args = {});
  // Registers a panel that already lies in a scene and shows it where it is.
  void InvokeShowFunc(OnlineConfigPanelBase* uiPanel);
  void CloseUIPanelByName(std::string_view panelName);

  // The registered panel of that name, or nullptr.
  OnlineConfigPanelBase* Find(std::string_view panelName) const;
};

}  // namespace OnlineConfigMng
