/*
 * Panels are kept in panelDict by name, and each call first looks there. ShowUIPanel reuses a live
 * entry or instantiates the template under the module's canvas and registers it, InvokeShowFunc
 * registers a panel the game supplies, and closing leaves the entry in place for the next show.
 */
#include "online/online_config_ui_manager.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "online/online_config_manager.h"

namespace OnlineConfigMng {

namespace {

zv::Node* ModuleCanvas() {
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  return manager && manager->onlineConfigCanvas ? manager->onlineConfigCanvas->node() : nullptr;
}

}  // namespace

// An unknown name and a handle whose panel no longer exists both give nullptr, so callers treat a
// destroyed panel like one never loaded.
OnlineConfigPanelBase* OnlineConfigUIManager::Find(std::string_view panelName) const {
  auto it = panelDict.find(panelName);
  return it == panelDict.end() ? nullptr : it->second.get();
}

void OnlineConfigUIManager::ShowUIPanel(const std::string& panelName,
                                        const VoidPanelBaseFunc& OnPanelLoaded,
                                        const PanelArgs& args) {
  zv::Node* canvas = ModuleCanvas();
  if (OnlineConfigPanelBase* panel = Find(panelName)) {
    panel->node()->SetActive(true);
    // A panel registered from a game's own screen is moved under the module's canvas when it is
    // shown by name.
    if (canvas && panel->node()->parent() != canvas) panel->node()->SetParent(canvas, false);
    panel->Show(args);
    if (OnPanelLoaded) OnPanelLoaded(panel);
    return;
  }
  std::string path = panelPath;
  // The 3 is the length of "{0}": "Prefab/Panel/{0}" with "MultiAppRecommend_ListPanel" gives
  // "Prefab/Panel/MultiAppRecommend_ListPanel". A changed panelPath must keep the placeholder, or
  // replace throws.
  path.replace(path.find("{0}"), 3, panelName);
  zv::Node* copy =
      zv::Templates::Has(path) && canvas ? zv::Templates::Instantiate(path, canvas) : nullptr;
  OnlineConfigPanelBase* panel = copy ? copy->GetComponent<OnlineConfigPanelBase>() : nullptr;
  if (!panel) {
    // A copy without a panel component is removed again so that it does not stay on the canvas.
    // Nothing is registered, so the next call tries afresh.
    if (copy) zv::Scene::Destroy(copy);
    zv::Log::Errorf("无法加载{}面板，检查panelName的拼写！", panelName);
    return;
  }
  copy->SetLocalScale(1.0f);
  copy->SetAnchoredPosition({0.0f, 0.0f});
  // Registered before Show, so that code run by Show or by the callback can already find the panel
  // by name.
  panelDict[panelName] = panel;
  panel->Show(args);
  if (OnPanelLoaded) OnPanelLoaded(panel);
}

// While a live panel holds the name it keeps the entry, and uiPanel is shown without being
// registered; closing by name then acts on the registered one.
void OnlineConfigUIManager::InvokeShowFunc(OnlineConfigPanelBase* uiPanel) {
  if (!uiPanel) return;
  const std::string name(uiPanel->PanelClassName());
  // A panel whose object is gone (its screen was rebuilt) gives way to the new one.
  if (!Find(name)) panelDict[name] = uiPanel;
  uiPanel->Show({});
}

void OnlineConfigUIManager::CloseUIPanelByName(std::string_view panelName) {
  if (OnlineConfigPanelBase* panel = Find(panelName)) {
    panel->Close();
    return;
  }
  zv::Log::Error("关闭了一个还没有打开的面板！面板名为：" + std::string(panelName));
}

}  // namespace OnlineConfigMng
