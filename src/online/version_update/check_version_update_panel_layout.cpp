/*
 * Builds the update dialog's node tree in code: a dim backdrop, a card with badge, headings and an
 * update text, and two buttons. The panel component is added to the root first, so that the
 * widgets made afterwards can be stored in its fields. Clicks go from each button's lambda to the
 * panel's OnClickUpdate or OnClickDontUpdate.
 */
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/online_widgets.h"
#include "online/version_update/check_version_update_panel.h"

namespace OnlineConfigMng::VersionUpdate {

using namespace widgets;

std::shared_ptr<zv::Node> CheckVersionUpdatePanel::BuildTemplate() {
  auto root = zv::Node::CreateRect(kPanelName);
  root->SetFillParent();
  auto* panel = root->AddComponent<CheckVersionUpdatePanel>();
  // The click lambdas capture this handle and test it before use, rather than holding the raw
  // panel pointer.
  zv::Handle<CheckVersionUpdatePanel> self(panel);
  Backdrop(root.get(), "Backdrop", kDim);
  zv::Node* card =
      Panel(root.get(), "Card", {0.0f, 0.0f}, {900.0f, 1000.0f}, kPaper, 48.0f)->node();
  // A corner radius of 85 is half the 170 side, which rounds the square into a disc.
  Panel(card, "Badge", {0.0f, 500.0f}, {170.0f, 170.0f}, kAccent, 85.0f);
  Label(card, "Mark", "↑", 96, {0.0f, 500.0f}, {170.0f, 170.0f}, zv::Color::White());
  Label(card, "Title", "发现新版本", 60, {0.0f, 330.0f}, {800.0f, 90.0f});
  Label(card, "Subtitle", "更新内容", 36, {0.0f, 250.0f}, {800.0f, 60.0f}, kCalm);
  zv::Text* text = Label(card, "UpdateText", "", 38, {0.0f, 10.0f}, {780.0f, 400.0f}, kInk,
                         zv::TextAnchor::UpperLeft);
  text->SetWrap(true);
  text->SetLineSpacing(1.3f);
  panel->txt_UpdateText = text;
  panel->btn_Update =
      TextButton(card, "Update", "立即更新", {0.0f, -300.0f}, {560.0f, 140.0f}, [self] {
        if (self) self->OnClickUpdate();
      });
  panel->btn_DontUpdate = TextButton(
      card, "DontUpdate", "以后再说", {0.0f, -430.0f}, {400.0f, 100.0f},
      [self] {
        if (self) self->OnClickDontUpdate();
      },
      kCalm);
  // Escape is 以后再说, and nothing while an update is required (the button is hidden).
  zv::BackHandler::AddTo(root.get(), panel->btn_DontUpdate.get());
  return root;
}

}  // namespace OnlineConfigMng::VersionUpdate
