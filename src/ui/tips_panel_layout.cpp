#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screen_layouts.h"
#include "ui/tips_panel.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

TipsPanel* BuildTips(zv::Node* ui) {
  zv::Node* n = Panel(ui, "TipsPanel", {0.0f, 600.0f}, {900.0f, 140.0f},
                      zv::Color(0.17f, 0.18f, 0.26f, 0.92f), 70.0f)
                    ->node();
  n->GetComponent<zv::Image>()->SetRaycastTarget(false);
  auto* tips = n->AddComponent<TipsPanel>();
  tips->text = Label(n, "Text", "", 44, {0.0f, 0.0f}, {860.0f, 120.0f}, zv::Color::White());
  n->SetActive(false);
  return tips;
}

}  // namespace screen_layouts
