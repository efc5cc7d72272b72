/*
 * Builds the node tree of the tutorial screen and returns the LevelTeach component that sits on
 * its root. The card, its scrolling text area, the "done" badge and the replay offer are made in
 * turn, and the parts LevelTeach needs are stored in its fields as they appear. Buttons reach the
 * component through a handle that is tested at each tap, so a tap after its end does nothing. Two
 * animation players for opening and closing are left resting on the root; the closing one switches
 * the screen off when it arrives.
 */
#include "engine/animation/animation_player.h"
#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "services/sound_loader.h"
#include "ui/level_teach.h"
#include "ui/screen_layouts.h"
#include "ui/teach_templates.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

namespace {
constexpr zv::Vec2 kCardShown{0.0f, 110.0f};
// The opening slide starts here, 80 units below the resting place, and rises to kCardShown.
constexpr zv::Vec2 kCardLow{0.0f, 30.0f};
constexpr zv::Vec2 kCardSize{960.0f, 1380.0f};
// Centred on the card, the view spans y -485 to 485. The header ends at 510 and the Play button's
// top is at -510, which leaves 25 units free on both sides; a taller view needs those moved too.
constexpr zv::Vec2 kViewSize{TeachTemplates::kWidth, 970.0f};

// Both players rest until the screen's code plays one; they run on real time, as the
// screen also closes while the countdown has stopped game time.
zv::AnimationPlayer* Player(zv::Node* n, float seconds) {
  auto* player = n->AddComponent<zv::AnimationPlayer>();
  player->SetDuration(seconds);
  player->SetRealTime(true);
  player->SetEnabled(false);
  return player;
}

// The replay offer over the tutorial of a passed level.
zv::Node* BuildAdPanel(zv::Node* screen, zv::Handle<LevelTeach> self) {
  using namespace ui_widgets;
  zv::Node* panel = Backdrop(screen, "AdPanel", zv::Color(0.09f, 0.1f, 0.16f, 0.6f))->node();
  // The badge is centred at y 350, half the box's height of 700, so it straddles the top edge. Its
  // radius of 80 is half its side, which makes it a circle.
  zv::Node* box =
      Panel(panel, "Box", {0.0f, 0.0f}, {880.0f, 700.0f}, zv::Color::White(), 48.0f)->node();
  Panel(box, "Badge", {0.0f, 350.0f}, {160.0f, 160.0f}, kAccent, 80.0f);
  zv::Node* play = RectChild(box, "Mark", {10.0f, 350.0f}, {64.0f, 72.0f});
  auto* triangle = play->AddComponent<zv::Image>();
  triangle->SetShape(zv::Shape::Polygon);
  // The corners are fractions of the rect and form a triangle pointing right. Its centre of mass
  // lies a third of the width in, about 10.7 units left of the middle of 64, and the x of 10 above
  // makes up for that, so the mark looks centred on the badge.
  triangle->SetPolygon({{0.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
  triangle->SetRaycastTarget(false);
  Label(box, "Title", Tr("这项测试你已经完成了"), 52, {0.0f, 170.0f}, {780.0f, 80.0f});
  Label(box, "Message", Tr("看一段视频就能再挑战一次，只保留最好的成绩"), 38, {0.0f, 50.0f},
        {800.0f, 140.0f}, kCalm);
  TextButton(box, "Replay", Tr("观看视频再玩一次"), {0.0f, -110.0f}, {640.0f, 130.0f}, [self] {
    if (self) self->OnClickAd();
  });
  // The panel is held by handle as well, since the button's callback is stored and may be called
  // after this function has returned.
  zv::Handle<zv::Node> panelHandle(panel);
  zv::Button* cancel = TextButton(
      box, "Cancel", Tr("取消"), {0.0f, -260.0f}, {640.0f, 110.0f},
      [panelHandle] {
        if (panelHandle) panelHandle->SetActive(false);
      },
      kCalm);
  MarkDefault(cancel);
  zv::BackHandler::AddTo(panel, cancel);
  // Starts hidden, so the tutorial opens without the offer; Cancel returns the panel to this same
  // state and it can be shown again.
  panel->SetActive(false);
  return panel;
}
}  // namespace

using namespace ui_widgets;

LevelTeach* BuildLevelTeach(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "LevelTeach", kPaper)->node();
  auto* teach = n->AddComponent<LevelTeach>();
  zv::Handle<LevelTeach> self(teach);
  LoadSound(teach->showAudio, "sounds/whoosh");
  LoadSound(teach->closeAudio, "sounds/click");
  // The group's alpha covers everything below the root, the replay offer included, so both players
  // fade the screen as one.
  auto* group = n->AddComponent<zv::CanvasGroup>();

  zv::Node* card = Panel(n, "Card", kCardShown, kCardSize, zv::Color::White(), 56.0f)->node();
  Panel(card, "Header", {0.0f, 600.0f}, {kCardSize.x, 180.0f}, kInk, 56.0f)
      ->SetRaycastTarget(false);
  // A square-cornered strip from y 510 to 570 over the lower part of the header. It is 60 high
  // against a corner radius of 56, so it hides the header's rounded lower corners and leaves only
  // the upper ones round.
  Panel(card, "HeaderFoot", {0.0f, 540.0f}, {kCardSize.x, 60.0f}, kInk, 0.0f)
      ->SetRaycastTarget(false);
  Label(card, "Caption", Tr("游戏说明"), 34, {0.0f, 640.0f}, {800.0f, 50.0f}, kAccent);
  teach->levelName = Label(card, "LevelName", "", 68, {0.0f, 570.0f}, {760.0f, 100.0f}, kPaper);
  zv::Node* done =
      Panel(card, "Done", {340.0f, 570.0f}, {200.0f, 70.0f}, zv::Color::FromHex(0x2EC4B6), 35.0f)
          ->node();
  done->GetComponent<zv::Image>()->SetRaycastTarget(false);
  Label(done, "Text", "✓ " + Tr("已完成"), 34, {0.0f, 0.0f}, {200.0f, 70.0f}, zv::Color::White());
  teach->doneGo = done;

  zv::Node* view = RectChild(card, "Scroll", {0.0f, 0.0f}, kViewSize);
  view->AddComponent<zv::RectMask>();
  auto* viewFace = view->AddComponent<zv::Image>();
  // Fully transparent, but it stays a raycast target, unlike the header's panels, so a drag that
  // starts between or below the texts still reaches the scroll view.
  viewFace->SetColor(zv::Color::White().WithAlpha(0.0f));
  zv::Node* content = view->CreateRectChild("Content");
  // Anchored to the view's top edge across its full width with the pivot at the top, so content
  // grows downwards and starts at its first line. The zero size delta keeps the width equal to the
  // view's; the height comes from the fitter below.
  content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  content->SetPivot({0.5f, 1.0f});
  content->SetSizeDelta({0.0f, 0.0f});
  auto* stack = content->AddComponent<zv::VerticalLayoutGroup>();
  stack->childAlignment = zv::ChildAlignment::UpperCenter;
  content->AddComponent<zv::ContentSizeFitter>()->verticalFit =
      zv::ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<zv::ScrollView>();
  scroll->content = content;
  scroll->movementType = zv::ScrollView::MovementType::Elastic;
  teach->scroll = scroll;

  MarkDefault(TextButton(card, "Play", Tr("开始测试"), {0.0f, -585.0f}, {600.0f, 150.0f}, [self] {
    if (self) self->OnClickPlay();
  }));
  zv::Button* back = TextButton(
      n, "Back", Tr("返回"), {0.0f, -680.0f}, {360.0f, 110.0f},
      [self] {
        if (self) self->Close();
      },
      kCalm);
  // Escape closes the tutorial back to the level selection.
  zv::BackHandler::AddTo(n, back);
  // Added after the card and the Back button, so it is drawn over both.
  teach->AdPanel = BuildAdPanel(n, self);

  zv::AnimationPlayer* show = Player(n, 0.35f);
  show->AddAnimation<zv::CanvasGroupAlphaAnimation>(group, 0.0f, 1.0f);
  show->AddAnimation<zv::AnchoredPositionAnimation>(card, kCardLow, kCardShown)->ease =
      zv::Ease::OutCubic;
  // Looks idle, but the closing player leaves the card at scale 0.94; this puts it back to 1 when
  // the screen opens again.
  show->AddAnimation<zv::LocalScaleAnimation>(card, zv::Vec2{1.0f, 1.0f}, zv::Vec2{1.0f, 1.0f});
  zv::AnimationPlayer* close = Player(n, 0.25f);
  close->AddAnimation<zv::CanvasGroupAlphaAnimation>(group, 1.0f, 0.0f);
  close->AddAnimation<zv::LocalScaleAnimation>(card, zv::Vec2{1.0f, 1.0f}, zv::Vec2{0.94f, 0.94f})
      ->ease = zv::Ease::InQuad;
  zv::Handle<zv::Node> screen(n);
  // The node may only go inactive once the fade has arrived, or the closing animation would never
  // be seen.
  close->onForwardArrived.Add([screen] {
    if (screen) screen->SetActive(false);
  });
  return teach;
}

}  // namespace screen_layouts
