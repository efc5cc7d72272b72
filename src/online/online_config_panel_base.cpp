/*
 * Showing and closing only switch the panel's node on and off, so a closed panel stays loaded and
 * can be shown again.
 */
#include "online/online_config_panel_base.h"

namespace OnlineConfigMng {

void OnlineConfigPanelBase::Show(const PanelArgs&) {
  node()->SetActive(true);
}

void OnlineConfigPanelBase::Close() {
  node()->SetActive(false);
}

}  // namespace OnlineConfigMng
