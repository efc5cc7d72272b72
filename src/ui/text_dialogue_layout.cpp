#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screen_layouts.h"
#include "ui/text_dialogue.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

TextDialogue* BuildDialogue(zv::Node* ui) {
  zv::Node* n = FillChild(ui, "TextDialogue");
  auto* dialogue = n->AddComponent<TextDialogue>();
  zv::Handle<TextDialogue> self(dialogue);
  // The whole screen takes the tap that moves the dialogue on.
  auto* shade = Backdrop(n, "Shade", zv::Color(0.0f, 0.0f, 0.0f, 0.35f));
  auto* tap = shade->node()->AddComponent<zv::Button>();
  tap->transition = zv::Button::Transition::None;
  tap->AddListener([self] {
    if (self) self->OnClick();
  });
  zv::Node* box = Panel(n, "Box", {0.0f, -560.0f}, {1000.0f, 520.0f}, kPaper)->node();
  box->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  auto* boxTap = box->AddComponent<zv::Button>();
  boxTap->transition = zv::Button::Transition::None;
  boxTap->AddListener([self] {
    if (self) self->OnClick();
  });
  dialogue->text =
      Label(box, "Text", "", 46, {0.0f, 20.0f}, {900.0f, 400.0f}, kInk, zv::TextAnchor::UpperLeft);
  Label(box, "Hint", Tr("点击继续"), 30, {300.0f, -215.0f}, {300.0f, 50.0f}, kCalm,
        zv::TextAnchor::MiddleRight);
  TextButton(
      n, "Skip", Tr("跳过"), {400.0f, 860.0f}, {200.0f, 90.0f},
      [self] {
        if (self) self->OnClickSkip();
      },
      kCalm);
  return dialogue;
}

}  // namespace screen_layouts
