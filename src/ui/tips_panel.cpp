#include "ui/tips_panel.h"

#include "engine/ui/text.h"

void TipsPanel::Show(const std::string& str) {
  node()->SetActive(true);
  node()->SetAsLastSibling();
  if (text) text->SetText(str);
  hide_.Stop();
  hide_ = zv::StartRoutine(this, HideLater());
}

zv::Routine TipsPanel::HideLater() {
  co_await zv::WaitRealSeconds(kShowSeconds);
  node()->SetActive(false);
}
