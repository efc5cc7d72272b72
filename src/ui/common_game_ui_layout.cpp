/*
 * Builds the HUD's node tree in code and hands the finished parts to a CommonGameUI component
 * through its handles. BuildCommonGameUI creates the component first, then fills it from
 * BuildTopBar and BuildEndPanel. The pulses are animation players whose curves map normalized time
 * to a blend between two values; they are set up here and started later by the component. The
 * result bar's geometry comes from the component's own tower stops, so the layout and the movement
 * share one coordinate system. The result panel is left inactive until the end routine opens it.
 */
#include "ui/common_game_ui_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/animation/animation_player.h"
#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "services/sound_loader.h"
#include "ui/common_game_ui.h"
#include "ui/level_keyboard.h"
#include "ui/score_histogram.h"
#include "ui/ui_widgets.h"

namespace {

using namespace ui_widgets;

constexpr zv::Color kBar = zv::Color::White();
constexpr zv::Color kShadow{0.17f, 0.18f, 0.26f, 0.14f};
constexpr zv::Color kTrack = zv::Color::FromHex(0xECE8DC);
// From warm amber to green: the blend stays bright on the way up instead of turning brown.
constexpr zv::Color kTowerLow = zv::Color::FromHex(0xFFB648);
constexpr zv::Color kTowerHigh = zv::Color::FromHex(0x3BB273);

constexpr float kBarWidth = 1010.0f;
constexpr float kBarHeight = 136.0f;
constexpr zv::Vec2 kJumpSize{164.0f, 72.0f};
// The result bar in its own units (drawn at twice the size): the window the picture
// rises in, from the bottom stop to the top stop.
constexpr float kTowerWidth = 90.0f;
// The span is 82 + 115 = 197 units and the pivot 115 / 197, about 0.584 of the way up. That puts
// the pivot at y = 0, with the window's lower edge at -115 and its upper edge at 82, exactly the
// stops TowerYAt moves between.
constexpr float kTowerSpan = CommonGameUI::kTowerTopY - CommonGameUI::kTowerBottomY;
constexpr float kTowerPivot = -CommonGameUI::kTowerBottomY / kTowerSpan;

// Up fast, hold, back down: the shape of a pulse over the player's time.
float Bump(float t) {
  // The curve starts and ends at 0, so the flashed value returns to its resting colour. In
  // between, t = 0.15 reaches 1 and t = 0.775 is halfway down at 0.5.
  if (t < 0.15f) return t / 0.15f;
  if (t < 0.55f) return 1.0f;
  return std::max(0.0f, 1.0f - (t - 0.55f) / 0.45f);
}
// A quick pop at the start.
float Pop(float t) {
  // Half a sine wave: it peaks at t = 0.175 and is back at 0 by t = 0.35, so the scale settles
  // well before the pulse ends.
  return t < 0.35f ? std::sin(std::numbers::pi_v<float> * t / 0.35f) : 0.0f;
}
// Stays, then fades out over the last part.
float LateFade(float t) {
  // At t = 0.8 this gives 0.5, so a fade from alpha 1 to 0 is half gone by then.
  return t < 0.6f ? 0.0f : (t - 0.6f) / 0.4f;
}
// A dying wiggle.
float Wiggle(float t) {
  // Two full swings under a shrinking factor. With the 16 degrees used for the heart, t = 0.125
  // gives 16 * 0.875 = 14 and t = 0.375 gives 16 * -0.625 = -10; at t = 1 it rests at 0.
  return std::sin(4.0f * std::numbers::pi_v<float> * t) * (1.0f - t);
}

zv::Image* Icon(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
                float size, zv::Color fallback) {
  return Picture(parent, std::move(name), std::string("art/hud/") + sprite, position, {size, size},
                 fallback);
}

zv::AnimationPlayer* Pulse(zv::Node* display, float seconds) {
  // The player sits on the display's own node because the HUD uses the pulse's node to show or
  // hide the whole display, icon and caption included.
  auto* player = display->AddComponent<zv::AnimationPlayer>();
  player->SetDuration(seconds);
  // The HUD keeps moving while game time stands (pause, the end of the level).
  player->SetRealTime(true);
  // Disabled at build time, so a pulse does not play before the HUD restarts it.
  player->SetEnabled(false);
  return player;
}

// Raw pointers that only pass the parts between the build functions; what the HUD needs later is
// stored in its handles.
struct Stat {
  zv::Node* display;
  zv::Image* icon;
  zv::Text* value;
  zv::Text* jump;
};

// One display of the top bar: icon, caption, value and the pop-up that floats under the bar.
Stat BuildStat(zv::Node* row, const char* name, const char* sprite, const char* caption,
               zv::Color iconFallback) {
  zv::Node* display = row->CreateRectChild(name);
  zv::Node* content = RectChild(display, "Content", {0.0f, 0.0f}, {250.0f, kBarHeight});
  zv::Image* icon = Icon(content, "Icon", sprite, {-86.0f, 0.0f}, 76.0f, iconFallback);
  Label(content, "Caption", Tr(caption), 30, {50.0f, 32.0f}, {150.0f, 40.0f}, kCalm,
        zv::TextAnchor::MiddleLeft);
  zv::Text* value = Label(content, "Value", "0", 56, {50.0f, -14.0f}, {150.0f, 66.0f}, kInk,
                          zv::TextAnchor::MiddleLeft);
  // With the pivot on the left edge, the value grows to the right when it pops. The position
  // follows from the old centre: 50 - 150 / 2 = -25, so the text does not move.
  value->node()->SetPivot({0.0f, 0.5f});
  value->node()->SetAnchoredPosition({-25.0f, -14.0f});
  // The pop-up is dark so that both its green and its red read well.
  zv::Node* jump = RectChild(content, "Jump", {20.0f, -120.0f}, {kJumpSize.x, kJumpSize.y});
  // Invisible until the pulse's fade animation drives this alpha. The group covers shadow, face
  // and text together.
  jump->AddComponent<zv::CanvasGroup>()->SetAlpha(0.0f);
  Panel(jump, "Shadow", {0.0f, -5.0f}, kJumpSize, kShadow, kJumpSize.y * 0.5f)
      ->SetRaycastTarget(false);
  Panel(jump, "Face", {0.0f, 0.0f}, kJumpSize, kInk, kJumpSize.y * 0.5f)->SetRaycastTarget(false);
  zv::Text* jumpText = Label(jump, "Text", "", 46, {0.0f, 0.0f}, kJumpSize);
  return {display, icon, value, jumpText};
}

// The pulse of a time or score display: the value flashes to the pop-up's colour and pops,
// the pop-up rises under the bar and fades.
zv::AnimationPlayer* AmountPulse(const Stat& stat) {
  zv::AnimationPlayer* player = Pulse(stat.display, 0.9f);
  // Both ends start as the ink colour. CommonGameUI::Jump finds this animation by its type and
  // sets the target to red or green before each play.
  auto* tint = player->AddAnimation<zv::ColorAnimation>(stat.value, kInk, kInk);
  tint->curve = Bump;
  auto* pop = player->AddAnimation<zv::LocalScaleAnimation>(
      stat.value->node(), zv::Vec2{1.0f, 1.0f}, zv::Vec2{1.22f, 1.22f});
  pop->curve = Pop;
  // The text is a direct child of the pop-up node, so its parent is the node that has to move and
  // that carries the CanvasGroup.
  zv::Node* jump = stat.jump->node()->parent();
  // At the top of its rise the pop-up's upper edge is at -112 + 36 = -76, still below the bar's
  // lower edge at -68.
  auto* rise = player->AddAnimation<zv::AnchoredPositionAnimation>(jump, zv::Vec2{20.0f, -138.0f},
                                                                   zv::Vec2{20.0f, -112.0f});
  rise->ease = zv::Ease::OutCubic;
  auto* fade = player->AddAnimation<zv::CanvasGroupAlphaAnimation>(
      jump->GetComponent<zv::CanvasGroup>(), 1.0f, 0.0f);
  fade->curve = LateFade;
  return player;
}

// The pulse of the life display: the count flashes red, the heart pops and shakes.
zv::AnimationPlayer* LifePulse(const Stat& stat) {
  zv::AnimationPlayer* player = Pulse(stat.display, 0.7f);
  // The target colour can be fixed here, because RefreshLife plays this pulse only for damage
  // above 0.
  auto* tint = player->AddAnimation<zv::ColorAnimation>(stat.value, kInk, CommonGameUI::kRed);
  tint->curve = Bump;
  auto* pop = player->AddAnimation<zv::LocalScaleAnimation>(stat.icon->node(), zv::Vec2{1.0f, 1.0f},
                                                            zv::Vec2{1.35f, 1.35f});
  pop->curve = Pop;
  auto* shake = player->AddAnimation<zv::LocalRotationAnimation>(stat.icon->node(), 0.0f, 16.0f);
  shake->curve = Wiggle;
  return player;
}

void BuildTopBar(zv::Node* root, CommonGameUI* ui) {
  zv::Node* top = root->CreateRectChild("TopBar");
  // Anchors and pivot both lie at the top centre, so the bar hangs 36 units below the root's upper
  // edge whatever the root's height.
  top->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  top->SetPivot({0.5f, 1.0f});
  top->SetSizeDelta({kBarWidth, kBarHeight});
  top->SetAnchoredPosition({0.0f, -36.0f});
  Panel(top, "Shadow", {0.0f, -8.0f}, {kBarWidth, kBarHeight}, kShadow, kBarHeight * 0.5f)
      ->SetRaycastTarget(false);
  zv::Image* bar =
      Panel(top, "Bar", {0.0f, 0.0f}, {kBarWidth, kBarHeight}, kBar, kBarHeight * 0.5f);
  bar->SetRaycastTarget(false);

  // The button callback holds a handle instead of the raw pointer, so a click after the HUD is
  // gone does nothing.
  zv::Handle<CommonGameUI> self(ui);
  zv::Button* close = TextButton(
      bar->node(), "Close", "", {-kBarWidth * 0.5f + 68.0f, 0.0f}, {104.0f, 104.0f},
      [self] {
        if (self) self->OnClickClose();
      },
      kCalm);
  Icon(close->node(), "Icon", "close", {0.0f, 0.0f}, 84.0f, kCalm);

  // The row is 850 wide around x = 66, so it runs from -359 to 491. The close button ends at -437
  // + 52 = -385, which leaves 26 units between them.
  zv::Node* row = RectChild(bar->node(), "Stats", {66.0f, 0.0f}, {kBarWidth - 160.0f, kBarHeight});
  auto* layout = row->AddComponent<zv::HorizontalLayoutGroup>();
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  layout->childAlignment = zv::ChildAlignment::MiddleCenter;

  const Stat time = BuildStat(row, "Time", "clock", "时间", zv::Color::FromHex(0x3A8DDE));
  ui->timeTP = AmountPulse(time);
  ui->timeText = time.value;
  ui->timeJumpText = time.jump;
  const Stat life = BuildStat(row, "Life", "heart", "生命", zv::Color::FromHex(0xE0394B));
  ui->lifeTp = LifePulse(life);
  ui->lifeText = life.value;
  // No pulse or HUD handle drives a pop-up for lives, so the one BuildStat made is switched off.
  life.jump->node()->parent()->SetActive(false);
  const Stat score = BuildStat(row, "Score", "star", "得分", zv::Color::FromHex(0xF5A623));
  ui->scoreTP = AmountPulse(score);
  ui->scoreText = score.value;
  ui->scoreJumpText = score.jump;
}

void BuildEndPanel(zv::Node* root, CommonGameUI* ui) {
  zv::Node* panel = FillChild(root, "EndPanel");
  // This group lets the entrance fade the dimmed backdrop and the card together, while the scale
  // animation touches the card alone.
  auto* group = panel->AddComponent<zv::CanvasGroup>();
  Backdrop(panel, "Dim", zv::Color(0.12f, 0.13f, 0.2f, 0.62f));
  // Taller than the bar needs: the score distribution sits under it. Its medal stays clear
  // of the tips line at the top of the screen.
  constexpr float kCardHeight = 1300.0f;
  constexpr float kCardTop = kCardHeight * 0.5f;
  Panel(panel, "CardShadow", {0.0f, -264.0f}, {880.0f, kCardHeight}, kShadow, 56.0f)
      ->SetRaycastTarget(false);
  zv::Node* card =
      Panel(panel, "Card", {0.0f, -250.0f}, {880.0f, kCardHeight}, kBar, 56.0f)->node();

  Panel(card, "Header", {0.0f, kCardTop - 115.0f}, {880.0f, 230.0f}, kAccent, 56.0f);
  // Squares off the header's lower corners: the strip is 60 high, more than the corner radius of
  // 56, and both end at 650 - 230 = 420.
  Panel(card, "HeaderBase", {0.0f, kCardTop - 200.0f}, {880.0f, 60.0f}, kAccent, 0.0f);
  // The trophy rests on a white medal that sits over the card's top edge.
  Panel(card, "TrophyRing", {0.0f, kCardTop - 4.0f}, {224.0f, 224.0f}, kShadow, 112.0f)
      ->SetRaycastTarget(false);
  zv::Node* medal =
      Panel(card, "TrophyBack", {0.0f, kCardTop}, {204.0f, 204.0f}, kBar, 102.0f)->node();
  medal->GetComponent<zv::Image>()->SetRaycastTarget(false);
  Icon(medal, "Trophy", "trophy", {0.0f, 0.0f}, 150.0f, zv::Color::FromHex(0xF5A623));
  ui->levelNameEndPanel = Label(card, "LevelName", "", 56, {0.0f, kCardTop - 162.0f},
                                {800.0f, 80.0f}, zv::Color::White());
  ui->scoreTextEndPanel =
      Label(card, "Score", "", 62, {0.0f, kCardTop - 288.0f}, {800.0f, 90.0f}, kInk);

  constexpr float towerY = 60.0f;
  // The tower is drawn at twice its size, so its stops count double: the top is 60 + 164 + 12 =
  // 236 and the bottom 60 - 230 - 12 = -182. The 12 is the track's margin, matched by the extra 24
  // in its width.
  const float trackTop = towerY + 2.0f * CommonGameUI::kTowerTopY + 12.0f;
  const float trackBottom = towerY + 2.0f * CommonGameUI::kTowerBottomY - 12.0f;
  Panel(card, "TowerTrack", {0.0f, (trackTop + trackBottom) * 0.5f},
        {2.0f * kTowerWidth + 24.0f, trackTop - trackBottom}, kTrack, 34.0f);
  zv::Node* tower = card->CreateRectChild("Tower");
  tower->SetPivot({0.5f, kTowerPivot});
  tower->SetSizeDelta({kTowerWidth, kTowerSpan});
  tower->SetAnchoredPosition({0.0f, towerY});
  tower->SetLocalScale(2.0f);
  // The mask makes the bar appear to fill: the part of the picture below the window is cut off.
  tower->AddComponent<zv::RectMask>();
  ui->tower = tower;
  zv::Node* bar = tower->CreateRectChild("Bar");
  // Anchored at the tower's pivot and hung from its own top edge, the bar has its top exactly at
  // its anchored y. At -115 it lies wholly below the window, at 82 it fills it.
  bar->SetAnchors({0.5f, kTowerPivot}, {0.5f, kTowerPivot});
  bar->SetPivot({0.5f, 1.0f});
  // The 40 extra units keep the rounded lower corners, radius 22, below the window even when the
  // bar is at its top stop.
  bar->SetSizeDelta({kTowerWidth, kTowerSpan + 40.0f});
  bar->SetAnchoredPosition({0.0f, CommonGameUI::kTowerBottomY});
  auto* barImage = bar->AddComponent<zv::Image>();
  barImage->SetShape(zv::Shape::RoundedRect);
  barImage->SetCornerRadius(22.0f);
  barImage->SetRaycastTarget(false);
  ui->towerTrans = bar;
  ui->towerImage = barImage;
  for (int mark : {25, 50, 75})
    Panel(tower, "Mark" + std::to_string(mark), {0.0f, CommonGameUI::TowerYAt(mark)},
          {kTowerWidth, 1.5f}, zv::Color(1.0f, 1.0f, 1.0f, 0.55f), 0.0f)
        ->SetRaycastTarget(false);
  ui->towerPercent =
      Label(card, "TowerPercent", "0%", 56, {0.0f, trackTop + 40.0f}, {360.0f, 76.0f}, kInk);
  ui->downPercent =
      Label(card, "DownPercent", "", 58, {0.0f, -476.0f}, {820.0f, 90.0f}, zv::Color::Clear());
  ui->scoreHistogram =
      BuildScoreHistogram(card, "Histogram", {0.0f, trackBottom - 133.0f}, {720.0f, 230.0f});
  // Starts hidden; the end routine animates the histogram only if it is active after Show.
  ui->scoreHistogram->node()->SetActive(false);

  zv::Handle<CommonGameUI> self(ui);
  // Half a button plus 20 leaves a gap of 40 between the two. Their outer edges reach 420, inside
  // the card's half width of 440.
  constexpr float kButtonsX = CommonGameUI::kOkButtonWidth * 0.5f + 20.0f;
  zv::Button* retry = TextButton(
      card, "Retry", Tr("再来一次"), {-kButtonsX, -578.0f},
      {CommonGameUI::kOkButtonWidth, CommonGameUI::kOkButtonHeight},
      [self] {
        if (self) self->OnClickRetry();
      },
      kCalm);
  zv::Button* ok =
      TextButton(card, "OK", Tr("确定"), {kButtonsX, -578.0f},
                 {CommonGameUI::kOkButtonWidth, CommonGameUI::kOkButtonHeight}, [self] {
                   if (self) self->OnClickOKButton();
                 });
  for (zv::Button* button : {retry, ok}) {
    if (auto* label = button->node()->FindChild("Text"))
      label->GetComponent<zv::Text>()->SetFontSize(50);
    // The label stays inside the button while it grows from nothing.
    button->node()->AddComponent<zv::RectMask>();
  }
  MarkDefault(ok);
  ui->okButton = ok->node();
  ui->retryButton = retry->node();

  ui->showEndPanelTP = panel->AddComponent<zv::AnimationPlayer>();
  ui->showEndPanelTP->SetDuration(0.45f);
  ui->showEndPanelTP->SetRealTime(true);
  auto* fadeIn = ui->showEndPanelTP->AddAnimation<zv::CanvasGroupAlphaAnimation>(group, 0.0f, 1.0f);
  // The fade is done after 0.6 * 0.45 = 0.27 seconds, while the card is still settling into its
  // size.
  fadeIn->maxNormalizedTime = 0.6f;
  auto* grow = ui->showEndPanelTP->AddAnimation<zv::LocalScaleAnimation>(
      card, zv::Vec2{0.86f, 0.86f}, zv::Vec2{1.0f, 1.0f});
  grow->ease = zv::Ease::OutBack;

  ui->levelEndTween = card->AddComponent<zv::AnimationPlayer>();
  ui->levelEndTween->SetDuration(0.2f);
  ui->levelEndTween->SetRealTime(true);
  // Kept disabled until Leave restarts it; it scales the same card as the entrance.
  ui->levelEndTween->SetEnabled(false);
  ui->levelEndTween->AddAnimation<zv::LocalScaleAnimation>(card, zv::Vec2{1.0f, 1.0f},
                                                           zv::Vec2{0.94f, 0.94f});
  // Replaces the component's default red and green, which the end routine would otherwise use for
  // the tint.
  ui->towerColor = {kTowerLow, kTowerHigh};
  panel->SetActive(false);
}

}  // namespace

CommonGameUI* BuildCommonGameUI(zv::Node* levelRoot) {
  zv::Node* root = FillChild(levelRoot, "CommonGameUI");
  auto* ui = root->AddComponent<CommonGameUI>();
  BuildTopBar(root, ui);
  // Built after the top bar so that the panel is the later sibling and covers the bar with its
  // close button.
  BuildEndPanel(root, ui);
  LoadSound(ui->endAudio, "sounds/level_complete");
  LoadSound(ui->okAudio, "sounds/click");
  AddLevelKeyboard(root, ui);
  return ui;
}
