#pragma once

namespace OnlineConfigMng {

// Registers the module's canvas and panel templates under their resource paths
// ("Prefab/Panel/OnlineConfigCanvas", "Prefab/Panel/<panel name>"); safe to call again.
void RegisterPanelTemplates();

}  // namespace OnlineConfigMng
