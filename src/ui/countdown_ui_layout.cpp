/*
 * Builds the countdown screen on a dark backdrop and fills in the handles and sounds of its
 * CoutDownUI. A round dial carries the number, and a translucent note below it carries the
 * message. Two animation players drive the page: one fades it while scaling the dial, the other
 * scales the number alone.
 */
#include "engine/animation/animation_player.h"
#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/sound_loader.h"
#include "ui/countdown_ui.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

CoutDownUI* BuildCountdown(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "CoutDownUI", zv::Color(0.09f, 0.1f, 0.16f, 0.9f))->node();
  auto* countdown = n->AddComponent<CoutDownUI>();
  LoadSound(countdown->audioObject, "sounds/countdown_beep");
  LoadSound(countdown->enter, "sounds/countdown_go");
  auto* group = n->AddComponent<zv::CanvasGroup>();

  Label(n, "Ready", Tr("准备"), 64, {0.0f, 520.0f}, {800.0f, 100.0f}, kPaper);
  zv::Node* dial = RectChild(n, "Dial", {0.0f, 140.0f}, {460.0f, 460.0f});
  // Each disc's corner radius is half its side, so the squares show as circles: 460 / 2 = 230, 380
  // / 2 = 190, 320 / 2 = 160. A new size needs a new radius.
  Panel(dial, "Glow", {0.0f, 0.0f}, {460.0f, 460.0f}, kAccent.WithAlpha(0.25f), 230.0f)
      ->SetRaycastTarget(false);
  Panel(dial, "Ring", {0.0f, 0.0f}, {380.0f, 380.0f}, kAccent, 190.0f)->SetRaycastTarget(false);
  Panel(dial, "Face", {0.0f, 0.0f}, {320.0f, 320.0f}, zv::Color::FromHex(0xF4A261), 160.0f)
      ->SetRaycastTarget(false);
  countdown->timeText =
      Label(dial, "Number", "3", 220, {0.0f, 6.0f}, {320.0f, 320.0f}, zv::Color::White());

  zv::Node* note = Panel(n, "Note", {0.0f, -330.0f}, {940.0f, 300.0f},
                         zv::Color::White().WithAlpha(0.08f), 40.0f)
                       ->node();
  note->GetComponent<zv::Image>()->SetRaycastTarget(false);
  countdown->message = Label(note, "Message", "", 44, {0.0f, 0.0f}, {860.0f, 240.0f}, kPaper);
  countdown->message->SetLineSpacing(1.2f);

  // Forward brings the countdown in; the countdown plays it back to close itself.
  auto* tp = n->AddComponent<zv::AnimationPlayer>();
  tp->SetDuration(0.3f);
  // With game time stopped, a player running on game time would stay on its first frame.
  tp->SetRealTime(true);
  // The alpha acts on the page's group and so covers the note too, while the scale touches only
  // the dial.
  tp->AddAnimation<zv::CanvasGroupAlphaAnimation>(group, 0.0f, 1.0f);
  tp->AddAnimation<zv::LocalScaleAnimation>(dial, zv::Vec2{0.6f, 0.6f}, zv::Vec2{1.0f, 1.0f})
      ->ease = zv::Ease::OutBack;
  tp->SetEnabled(false);
  countdown->tp = tp;

  // The number's node sits inside the dial, so the two scales multiply: 0.6 on the dial and 1.5
  // here show it at 0.9.
  auto* pulse = countdown->timeText->node()->AddComponent<zv::AnimationPlayer>();
  pulse->SetDuration(0.4f);
  pulse->SetRealTime(true);
  pulse
      ->AddAnimation<zv::LocalScaleAnimation>(countdown->timeText->node(), zv::Vec2{1.5f, 1.5f},
                                              zv::Vec2{1.0f, 1.0f})
      ->ease = zv::Ease::OutBack;
  pulse->SetEnabled(false);
  countdown->numberTp = pulse;
  // Escape waits for the count to end: the level has not started, nothing is to be left.
  n->AddComponent<zv::BackHandler>();
  return countdown;
}

}  // namespace screen_layouts
