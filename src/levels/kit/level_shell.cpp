/*
 * Builds the parts that frame a level's board, in two halves called around the board builder:
 * BuildShell before it, FinishShell after it. Child order is draw order, which puts the backdrop
 * behind the board and the HUD in front.
 */
#include "levels/kit/level_shell.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "ui/common_game_ui_layout.h"
#include "ui/ui_widgets.h"

namespace level_shell_detail {

namespace {

// The labels over the board and the give-up button under it, in the 1080 x 1920 design.
constexpr zv::Vec2 kMessageAt{0.0f, 550.0f};
constexpr zv::Vec2 kMessageSize{920.0f, 130.0f};
constexpr zv::Vec2 kTipAt{0.0f, 415.0f};
constexpr zv::Vec2 kTipSize{920.0f, 90.0f};
constexpr zv::Vec2 kGiveUpAt{0.0f, -665.0f};
constexpr zv::Vec2 kGiveUpSize{440.0f, 120.0f};

}  // namespace

LevelShell BuildShell(zv::Node* root, LevelObject& level, const LevelShellLook& look) {
  using namespace ui_widgets;
  LevelShell shell;
  shell.root = root;
  shell.backdrop = Backdrop(root, "Backdrop", look.backdrop)->node();
  if (look.messageAndTip) {
    // Without messageAndTip both pointers stay null and the level's messageText is left alone, so
    // a board builder must test them.
    shell.message = Label(root, "Message", "", 40, kMessageAt, kMessageSize, kCalm);
    shell.tip = Label(root, "Tip", "", 60, kTipAt, kTipSize, kInk);
    level.messageText = shell.message;
  }
  return shell;
}

void FinishShell(LevelShell& shell, const LevelShellLook& look, std::function<void()> giveUp) {
  using namespace ui_widgets;
  if (!look.giveUpKey.empty()) {
    // A missing action is only logged; the button is still made.
    if (!giveUp) zv::Log::Errorf("关卡{}的放弃按钮没有动作", look.rootName);
    TextButton(shell.root, "Cancle", Tr(look.giveUpKey.c_str()), kGiveUpAt, kGiveUpSize,
               std::move(giveUp), kCalm);
  }
  if (look.hud) BuildCommonGameUI(shell.root);
}

}  // namespace level_shell_detail
