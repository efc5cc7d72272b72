#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/level_teach.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

LevelTeach* BuildLevelTeach(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "LevelTeach", kPaper)->node();
  auto* teach = n->AddComponent<LevelTeach>();
  zv::Handle<LevelTeach> self(teach);
  zv::Node* card = Panel(n, "Card", {0.0f, 80.0f}, {920.0f, 1100.0f}, zv::Color::White())->node();
  teach->levelName = Label(card, "LevelName", "", 72, {0.0f, 420.0f}, {840.0f, 120.0f});
  teach->description = Label(card, "Description", "", 44, {0.0f, 60.0f}, {800.0f, 500.0f}, kCalm);
  TextButton(card, "Play", Tr("开始测试"), {0.0f, -330.0f}, {560.0f, 140.0f}, [self] {
    if (self) self->OnClickPlay();
  });
  TextButton(
      n, "Back", Tr("返回"), {0.0f, -720.0f}, {360.0f, 110.0f},
      [self] {
        if (self) self->Close();
      },
      kCalm);
  return teach;
}

}  // namespace screen_layouts
