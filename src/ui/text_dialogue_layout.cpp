#include "engine/animation/animation_player.h"
#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_skip.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/sound_loader.h"
#include "ui/screen_layouts.h"
#include "ui/text_dialogue.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

namespace {
// The box is anchored to the bottom edge; hidden, it waits below the screen, guide and all.
constexpr zv::Vec2 kBoxShown{0.0f, 420.0f};
constexpr zv::Vec2 kBoxHidden{0.0f, -480.0f};
constexpr zv::Vec2 kBoxSize{1000.0f, 440.0f};
}  // namespace

using namespace ui_widgets;

TextDialogue* BuildDialogue(zv::Node* ui) {
  zv::Node* n = FillChild(ui, "TextDialogue");
  auto* dialogue = n->AddComponent<TextDialogue>();
  zv::Handle<TextDialogue> self(dialogue);
  dialogue->normalTime = 0.05f;
  dialogue->skipTime = 0.008f;
  LoadSound(dialogue->textAudio, "sounds/tick");
  dialogue->textAudio.volume = 0.35f;
  // The whole screen takes the tap that moves the dialogue on.
  auto* shade = Backdrop(n, "Shade", zv::Color(0.09f, 0.1f, 0.16f, 1.0f));
  // Only the backdrop and the skip button fade; the box slides in whole, so its layers
  // never show through one another.
  auto* shadeGroup = shade->node()->AddComponent<zv::CanvasGroup>();
  auto* tap = shade->node()->AddComponent<zv::Button>();
  tap->transition = zv::Button::Transition::None;
  tap->AddListener([self] {
    if (self) self->OnClick();
  });
  // Space and Enter move the dialogue on; the ring goes only to the skip button.
  shade->node()->AddComponent<zv::FocusSkip>();
  // The five abilities the guide talks about, faint above the box.
  Picture(shade->node(), "Art", "art/screens/title_art", {0.0f, 300.0f}, {900.0f, 640.0f})
      ->SetColor(zv::Color::White().WithAlpha(0.22f));

  zv::Node* box = Panel(n, "Box", kBoxShown, kBoxSize, zv::Color::Clear(), 48.0f)->node();
  box->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  box->SetAnchoredPosition(kBoxShown);
  zv::Node* shadow = Panel(box, "Shadow", {0.0f, -16.0f}, kBoxSize, kAccent, 48.0f)->node();
  shadow->GetComponent<zv::Image>()->SetRaycastTarget(false);
  shadow->SetAsFirstSibling();
  Panel(box, "Face", {0.0f, 0.0f}, kBoxSize, kPaper, 48.0f)->SetRaycastTarget(false);
  auto* boxTap = box->AddComponent<zv::Button>();
  boxTap->transition = zv::Button::Transition::None;
  boxTap->AddListener([self] {
    if (self) self->OnClick();
  });
  box->AddComponent<zv::FocusSkip>();
  zv::Node* guide = RectChild(box, "Guide", {-330.0f, 290.0f}, {300.0f, 300.0f});
  auto* guideImage = guide->AddComponent<zv::Image>();
  guideImage->SetSprite(zv::AssetStore::Load<zv::Sprite>("art/screens/guide"));
  guideImage->SetPreserveAspect(true);
  guideImage->SetRaycastTarget(false);
  zv::Node* plate =
      Panel(box, "NamePlate", {-40.0f, 222.0f}, {260.0f, 76.0f}, kAccent, 38.0f)->node();
  plate->GetComponent<zv::Image>()->SetRaycastTarget(false);
  Label(plate, "Name", Tr("测试向导"), 38, {0.0f, 0.0f}, {260.0f, 76.0f}, zv::Color::White());

  dialogue->text =
      Label(box, "Text", "", 48, {0.0f, -20.0f}, {900.0f, 280.0f}, kInk, zv::TextAnchor::UpperLeft);
  dialogue->text->SetLineSpacing(1.2f);
  Label(box, "Hint", Tr("点击继续") + " ▼", 32, {300.0f, -180.0f}, {320.0f, 50.0f}, kCalm,
        zv::TextAnchor::MiddleRight);

  auto* skip = TextButton(
      n, "Skip", Tr("跳过"), {400.0f, 860.0f}, {220.0f, 96.0f},
      [self] {
        if (self) self->OnClickSkip();
      },
      kCalm);
  skip->node()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  skip->node()->SetAnchoredPosition({400.0f, -100.0f});
  auto* skipGroup = skip->node()->AddComponent<zv::CanvasGroup>();
  dialogue->skipButton = skip->node();

  // Forward brings the box in, back sends it away.
  auto* tp = n->AddComponent<zv::AnimationPlayer>();
  tp->SetDuration(0.35f);
  tp->AddAnimation<zv::CanvasGroupAlphaAnimation>(shadeGroup, 0.0f, 1.0f);
  tp->AddAnimation<zv::CanvasGroupAlphaAnimation>(skipGroup, 0.0f, 1.0f);
  tp->AddAnimation<zv::AnchoredPositionAnimation>(box, kBoxHidden, kBoxShown)->ease =
      zv::Ease::OutCubic;
  tp->SetEnabled(false);
  tp->SetNormalizedTime(0.0f);
  dialogue->tp = tp;
  // Escape leaves the guide's words alone: nothing under the dialogue is to be left.
  n->AddComponent<zv::BackHandler>();
  return dialogue;
}

}  // namespace screen_layouts
