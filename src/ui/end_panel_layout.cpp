#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/end_panel.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

EndPanel* BuildEndPanel(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "EndPanel", kPaper)->node();
  auto* end = n->AddComponent<EndPanel>();
  zv::Handle<EndPanel> self(end);
  Label(n, "Title", Tr("最终报告"), 80, {0.0f, 600.0f}, {1000.0f, 120.0f});
  Label(n, "Message", Tr("完成测试后，这里会汇总你的五项能力"), 44, {0.0f, 100.0f},
        {900.0f, 300.0f}, kCalm);
  TextButton(n, "Back", Tr("返回"), {0.0f, -700.0f}, {420.0f, 120.0f}, [self] {
    if (self) self->Close();
  });
  return end;
}

}  // namespace screen_layouts
