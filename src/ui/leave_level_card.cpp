/*
 * Asks whether to leave a level while holding game time at zero. Open saves the time scale and
 * stops time; Close and Leave hide the node, and OnDisable puts the saved scale back. Restoring
 * there covers other ways of disabling the card too.
 */
#include "ui/leave_level_card.h"

#include "engine/runtime/engine.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/focus_navigator.h"
#include "ui/ui_widgets.h"

void LeaveLevelCard::Open() {
  zv::Engine& engine = zv::Engine::Instance();
  // Refusing a stopped clock also keeps the saved scale above zero, so closing the card cannot
  // leave the game frozen.
  if (IsOpen() || engine.timeScale() <= 0.0) return;
  pausedScale_ = engine.timeScale();
  pausing_ = true;
  engine.SetTimeScale(0.0);
  node()->SetActive(true);
  zv::FocusNavigator::Instance().Focus(stayButton.get());
}

void LeaveLevelCard::Close() {
  if (!IsOpen()) return;
  node()->SetActive(false);
}

void LeaveLevelCard::Leave() {
  // Hides the card before onLeave ends the level.
  Close();
  if (onLeave) onLeave();
}

void LeaveLevelCard::OnDisable() {
  RestoreTime();
}

void LeaveLevelCard::RestoreTime() {
  // OnDisable can come without an Open, as when the builder hides the new card. pausedScale_ is
  // then still 0.0, and restoring it would stop the game.
  if (!pausing_) return;
  pausing_ = false;
  zv::Engine::Instance().SetTimeScale(pausedScale_);
}

namespace {

constexpr zv::Color kCover = zv::Color::FromHex(0x2B2D42);

}  // namespace

LeaveLevelCard* BuildLeaveLevelCard(zv::Node* parent, std::function<void()> onLeave) {
  using namespace ui_widgets;
  // Opaque: a paused board is not there to be studied at leisure.
  zv::Node* n = Backdrop(parent, "LeaveCard", kCover)->node();
  auto* card = n->AddComponent<LeaveLevelCard>();
  card->onLeave = std::move(onLeave);
  zv::Handle<LeaveLevelCard> self(card);
  zv::Node* box =
      Panel(n, "Box", {0.0f, 0.0f}, {820.0f, 500.0f}, zv::Color::White(), 48.0f)->node();
  Label(box, "Question", Tr("结束这项测试？"), 60, {0.0f, 130.0f}, {740.0f, 100.0f});
  Label(box, "Note", Tr("现在结束将按已得的分数计算成绩"), 38, {0.0f, 30.0f}, {740.0f, 80.0f},
        kCalm);
  TextButton(
      box, "Leave", Tr("结束"), {-190.0f, -130.0f}, {320.0f, 130.0f},
      [self] {
        if (self) self->Leave();
      },
      kCalm);
  card->stayButton =
      MarkDefault(TextButton(box, "Stay", Tr("继续"), {190.0f, -130.0f}, {320.0f, 130.0f}, [self] {
        if (self) self->Close();
      }));
  // Going back counts as staying, the choice that loses nothing.
  zv::BackHandler::AddTo(n, [self] {
    if (self) self->Close();
  })->modal = true;
  n->SetActive(false);
  return card;
}
