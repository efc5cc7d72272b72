/*
 * Builds the title screen's node tree and connects its buttons to TitlePanel. The confirmation is
 * a child of the title with a backdrop of its own; it starts hidden, and the panel shows it
 * through the handle stored in confirm. The parts that TitlePanel changes later, such as the
 * version text and the continue button, are handed over as handles.
 */
#include "engine/animation/animation_player.h"
#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/sound_loader.h"
#include "ui/screen_layouts.h"
#include "ui/title_panel.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

TitlePanel* BuildTitle(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "TitlePanel", kPaper)->node();
  auto* title = n->AddComponent<TitlePanel>();
  // The button callbacks hold this handle instead of the raw pointer and test it, so a click after
  // the panel is gone does nothing.
  zv::Handle<TitlePanel> self(title);
  title->clickAudio.audioClip = LoadSoundClip("sounds/click");
  title->showAudio.audioClip = LoadSoundClip("sounds/whoosh");

  Panel(n, "Sun", {0.0f, 1040.0f}, {1500.0f, 1100.0f}, zv::Color::FromHex(0xFBE3CF), 550.0f)
      ->SetRaycastTarget(false);
  zv::Node* art =
      Picture(n, "Art", "art/screens/title_art", {0.0f, 470.0f}, {900.0f, 640.0f})->node();
  Picture(art, "Logo", "art/screens/logo", {0.0f, -10.0f}, {230.0f, 230.0f});
  // The illustration floats gently while the title waits.
  auto* bob = art->AddComponent<zv::AnimationPlayer>();
  // One sweep takes 2.4 seconds and ping-pong plays it back again, moving the art 12 units either
  // side of its resting height of 470. The logo is a child of the art and moves with it.
  bob->SetDuration(2.4f);
  bob->SetWrapMode(zv::WrapMode::PingPong);
  bob->AddAnimation<zv::AnchoredPositionAnimation>(art, zv::Vec2{0.0f, 458.0f},
                                                   zv::Vec2{0.0f, 482.0f})
      ->ease = zv::Ease::InOutSine;

  Label(n, "Name", "Zorvane", 140, {0.0f, 20.0f}, {1000.0f, 180.0f}, kInk);
  Label(n, "Subtitle", Tr("十五项测试，看看你超越了多少人类"), 46, {0.0f, -100.0f},
        {1000.0f, 80.0f}, kCalm);
  title->newGame =
      TextButton(n, "NewGame", Tr("新游戏"), {0.0f, -360.0f}, {600.0f, 150.0f}, [self] {
        if (self) self->OnClickNew();
      });
  MarkDefault(title->newGame.get());
  title->continueGame = TextButton(
      n, "Continue", Tr("继续"), {0.0f, -550.0f}, {600.0f, 150.0f},
      [self] {
        if (self) self->OnClickCntinue();
      },
      kCalm);
  // Enter goes on with the saved game where there is one.
  MarkDefault(title->continueGame.get(), 1);
  title->version = Label(n, "Version", "", 32, {0.0f, 100.0f}, {1000.0f, 60.0f}, kCalm);
  // Kept at the bottom edge on taller screens.
  title->version->node()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  // Set again because a position counts from the anchors, which have just moved from the middle to
  // the bottom edge; the text now sits 100 units above that edge.
  title->version->node()->SetAnchoredPosition({0.0f, 100.0f});

  // Created after the title's other children, so it lies over them and dims them while the
  // question is open.
  zv::Node* confirm = Backdrop(n, "Confirm", zv::Color(0.09f, 0.1f, 0.16f, 0.6f))->node();
  zv::Node* box =
      Panel(confirm, "Box", {0.0f, 0.0f}, {880.0f, 540.0f}, zv::Color::White(), 48.0f)->node();
  // Half the box's height of 540 is 270, so the badge is centred on the box's top edge, half of it
  // above.
  Panel(box, "Badge", {0.0f, 270.0f}, {150.0f, 150.0f}, kAccent, 75.0f);
  Label(box, "Mark", "!", 96, {0.0f, 270.0f}, {150.0f, 150.0f}, zv::Color::White());
  Label(box, "Question", Tr("开始新游戏将清除所有进度，确定吗？"), 44, {0.0f, 50.0f},
        {780.0f, 180.0f});
  // Clearing the progress is the quiet choice; keeping it is the bright one and Enter's.
  TextButton(
      box, "Yes", Tr("确定"), {-195.0f, -150.0f}, {330.0f, 130.0f},
      [self] {
        if (self) self->NewGame();
      },
      kCalm);
  // Cancelling only hides the question and needs nothing from TitlePanel, so the callback holds
  // the node itself.
  zv::Handle<zv::Node> confirmHandle(confirm);
  zv::Button* no =
      TextButton(box, "No", Tr("取消"), {195.0f, -150.0f}, {330.0f, 130.0f}, [confirmHandle] {
        if (confirmHandle) confirmHandle->SetActive(false);
      });
  MarkDefault(no);
  // Escape: the question is answered 取消; the title itself has nothing to go back to.
  zv::BackHandler::AddTo(confirm, no);
  n->AddComponent<zv::BackHandler>();
  // Hidden only once it is complete; OnClickNew activates it when there is progress to lose.
  confirm->SetActive(false);
  title->confirm = confirm;
  return title;
}

}  // namespace screen_layouts
