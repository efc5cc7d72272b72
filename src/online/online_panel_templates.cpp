/*
 * Registers the canvas and the panels of the document table as templates, under the path constants
 * that the manager and the panel manager start with. It has to run before the manager instantiates
 * its canvas.
 */
#include "online/online_panel_templates.h"

#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "online/online_config_manager.h"
#include "online/online_documents.h"

namespace OnlineConfigMng {

namespace {

// Above every screen of the game.
constexpr int kCanvasSortingOrder = 100;
// The panels are laid out for a portrait phone screen, 1080 × 1920 design units.
constexpr float kPortraitDesignHeight = 1920.0f;

std::shared_ptr<zv::Node> BuildCanvas() {
  auto root = zv::Node::CreateRect("OnlineConfigCanvas");
  auto* canvas = root->AddComponent<zv::Canvas>();
  canvas->SetSortingOrder(kCanvasSortingOrder);
  canvas->SetMinDesignHeight(kPortraitDesignHeight);
  return root;
}

void RegisterPanel(const char* name, zv::Templates::Builder builder) {
  std::string path = OnlineConfigUIManager::kPanelPath;
  // The 3 is the length of "{0}", which the constant must contain: a panel "X" gets
  // "Prefab/Panel/X".
  path.replace(path.find("{0}"), 3, name);
  // A path that is already taken keeps its template, which makes repeated calls harmless.
  if (!zv::Templates::Has(path)) zv::Templates::Register(path, std::move(builder));
}

}  // namespace

void RegisterPanelTemplates() {
  if (!zv::Templates::Has(OnlineConfigManager::kCanvasPath))
    zv::Templates::Register(OnlineConfigManager::kCanvasPath, BuildCanvas);
  // Takes in every row, even one whose document is absent from this run.
  for (const OnlineDocument& document : OnlineDocuments())
    for (const OnlinePanelTemplate& panel : document.panels) RegisterPanel(panel.name, panel.build);
}

}  // namespace OnlineConfigMng
