#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screen_layouts.h"
#include "ui/title_panel.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

TitlePanel* BuildTitle(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "TitlePanel", kPaper)->node();
  auto* title = n->AddComponent<TitlePanel>();
  zv::Handle<TitlePanel> self(title);
  Panel(n, "Badge", {0.0f, 520.0f}, {260.0f, 260.0f}, kAccent, 130.0f);
  Label(n, "Mark", "Z", 180, {0.0f, 520.0f}, {260.0f, 260.0f}, zv::Color::White());
  Label(n, "Name", "Zorvane", 130, {0.0f, 280.0f}, {1000.0f, 170.0f}, kInk);
  Label(n, "Subtitle", Tr("十五项测试，看看你超越了多少人类"), 44, {0.0f, 160.0f}, {1000.0f, 80.0f},
        kCalm);
  title->newGame =
      TextButton(n, "NewGame", Tr("新游戏"), {0.0f, -160.0f}, {560.0f, 140.0f}, [self] {
        if (self) self->OnClickNew();
      });
  title->continueGame = TextButton(
      n, "Continue", Tr("继续"), {0.0f, -340.0f}, {560.0f, 140.0f},
      [self] {
        if (self) self->OnClickCntinue();
      },
      kCalm);
  title->version = Label(n, "Version", "", 32, {0.0f, -860.0f}, {1000.0f, 60.0f}, kCalm);

  zv::Node* confirm = Backdrop(n, "Confirm", zv::Color(0.0f, 0.0f, 0.0f, 0.55f))->node();
  zv::Node* box = Panel(confirm, "Box", {0.0f, 0.0f}, {860.0f, 520.0f}, zv::Color::White())->node();
  Label(box, "Question", Tr("开始新游戏将清除所有进度，确定吗？"), 46, {0.0f, 110.0f},
        {760.0f, 200.0f});
  TextButton(box, "Yes", Tr("确定"), {-190.0f, -150.0f}, {320.0f, 120.0f}, [self] {
    if (self) self->NewGame();
  });
  zv::Handle<zv::Node> confirmHandle(confirm);
  TextButton(
      box, "No", Tr("取消"), {190.0f, -150.0f}, {320.0f, 120.0f},
      [confirmHandle] {
        if (confirmHandle) confirmHandle->SetActive(false);
      },
      kCalm);
  confirm->SetActive(false);
  title->confirm = confirm;
  return title;
}

}  // namespace screen_layouts
