/*
 * Settles who gets the keys over a level's HUD and what Back does there, with two closures on
 * hudRoot that look at the UI, the level and the leave card anew at each call.
 */
#include "ui/level_keyboard.h"

#include "core/level_object.h"
#include "engine/animation/animation_player.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/keyboard_owner.h"
#include "ui/common_game_ui.h"
#include "ui/leave_level_card.h"

void AddLevelKeyboard(zv::Node* hudRoot, CommonGameUI* ui) {
  zv::Handle<CommonGameUI> self(ui);
  LeaveLevelCard* card = BuildLeaveLevelCard(hudRoot, [self] {
    if (self) self->OnClickClose();
  });
  zv::Handle<LeaveLevelCard> cardHandle(card);
  const auto resultShown = [self] {
    zv::AnimationPlayer* panel = self ? self->showEndPanelTP.get() : nullptr;
    return panel && panel->node()->activeInHierarchy();
  };
  // A level played through its buttons leaves the keys to the focus ring.
  const auto levelReadsKeys = [self] {
    // With no level set the keys count as the level's.
    LevelObject* level = self ? self->levelObject.get() : nullptr;
    return !level || level->ReadsOwnKeys();
  };
  hudRoot->AddComponent<zv::KeyboardOwner>()->owns = [resultShown, cardHandle, levelReadsKeys] {
    return levelReadsKeys() && !resultShown() && !(cardHandle && cardHandle->IsOpen());
  };
  zv::BackHandler::AddTo(hudRoot, [self, cardHandle, resultShown] {
    if (!self) return;
    // The result panel is tested first, so Back presses its OK instead of opening the leave card
    // over it.
    if (resultShown()) {
      zv::Node* ok = self->okButton.get();
      if (auto* b = ok ? ok->GetComponent<zv::Button>() : nullptr) b->Click();
      return;
    }
    if (cardHandle) cardHandle->Open();
  });
}
