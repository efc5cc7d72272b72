#include "ui/tips_panel.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"

void TipsPanel::Show(const std::string& str) {
  node()->SetActive(true);
  // Over every screen, also those opened after it was made.
  node()->SetAsLastSibling();
  if (anim) anim->Play(kAnimation, 0, 0.0f);
  if (text) text->SetText(str);
  FitBox();
}

void TipsPanel::Hide() {
  node()->SetActive(false);
}

void TipsPanel::FitBox() {
  zv::Text* label = text.get();
  if (!label) return;
  zv::Node* textNode = label->node();
  const float width = std::min(label->preferredWidth(), kMaxTextWidth);
  // The height wraps to the width, so the width goes first.
  textNode->SetWidth(width);
  textNode->SetHeight(label->preferredHeight());
  if (zv::Node* box = textNode->parent())
    if (auto* layout = box->GetComponent<zv::LayoutGroup>()) layout->Rebuild();
}
