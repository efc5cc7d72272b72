#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/level_select.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

LevelSelect* BuildLevelSelect(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "LevelSelect", kPaper)->node();
  auto* select = n->AddComponent<LevelSelect>();
  zv::Handle<LevelSelect> self(select);
  zv::Node* content = FillChild(n, "Content");
  select->content = content;
  Label(content, "Title", Tr("选择测试"), 80, {0.0f, 820.0f}, {1000.0f, 120.0f}, kInk);
  TextButton(content, "Report", Tr("最终报告"), {-240.0f, -800.0f}, {420.0f, 120.0f}, [self] {
    if (self) self->ShowEndAdPanel();
  });
  TextButton(
      content, "Close", Tr("返回标题"), {240.0f, -800.0f}, {420.0f, 120.0f},
      [self] {
        if (self) self->Close();
      },
      kCalm);
  return select;
}

}  // namespace screen_layouts
