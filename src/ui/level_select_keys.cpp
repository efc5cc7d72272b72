/*
 * Lets Back press the selection's close button, or the cancel button of its offer panel.
 */
#include "ui/level_select_keys.h"

#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"

namespace {

void ClickOnBack(zv::Node* owner, zv::Node* button) {
  // A missing panel or button adds no handler.
  if (owner && button) zv::BackHandler::AddTo(owner, button->GetComponent<zv::Button>());
}

}  // namespace

void AddLevelSelectBackKeys(zv::Node* screen) {
  ClickOnBack(screen, screen->Find("Content/Top/Close"));
  ClickOnBack(screen->FindChild("EndAdPanel"), screen->Find("EndAdPanel/Box/Cancel"));
}
