/*
 * Builds the report page: a reveal page, a summary page and a radar chart as siblings under one
 * backdrop, with their widgets handed to EndPanel. An animator holds two states whose clips both
 * go through PosePages, which derives every alpha, position and scale from a single progress
 * value. The chart belongs to neither page, so it stays visible and shrinks upward while the pages
 * fade past each other. Node names and the order of kAttributes tie the layout to the code that
 * poses and fills it.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/tween/ease.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "services/sound_loader.h"
#include "ui/ability_attributes.h"
#include "ui/end_panel.h"
#include "ui/radar_map.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

namespace {

constexpr const auto& kAttributes = kAbilityAttributes;
constexpr zv::Color kTrack = zv::Color::FromHex(0xE6E1D3);

// The chart: large on the reveal page, smaller above the rows on the summary page.
constexpr float kRadarRadius = 360.0f;
constexpr float kLabelRadius = 445.0f;
constexpr zv::Vec2 kRadarRevealAt{0.0f, 260.0f};
constexpr zv::Vec2 kRadarSummaryAt{0.0f, 430.0f};
constexpr float kRadarSummaryScale = 0.56f;
constexpr float kSummarySeconds = 0.7f;

constexpr float kRowPitch = 118.0f;
constexpr float kFirstRowY = 100.0f;

// Angles start at the top and go clockwise in steps of 72 degrees for five attributes. At radius
// 360, corner 0 is (0, 360) and corner 1 about (342, 111).
zv::Vec2 Corner(std::size_t i, float radius) {
  const float angle = 6.2831855f / static_cast<float>(kAttributes.size()) * static_cast<float>(i);
  return {radius * std::sin(angle), radius * std::cos(angle)};
}

// A display-only bar: a track and a fill that follows the value (0 to 1).
zv::Slider* Bar(zv::Node* parent, std::string name, zv::Vec2 position, zv::Vec2 size,
                zv::Color fillColor) {
  zv::Node* track = RectChild(parent, std::move(name), position, size);
  // A corner radius of half the height rounds the ends fully: a bar 30 high gets 15. The fill
  // below uses the same radius.
  Panel(track, "Track", {0.0f, 0.0f}, size, kTrack, size.y * 0.5f)->SetRaycastTarget(false);
  zv::Node* fill = FillChild(FillChild(track, "FillArea"), "Fill");
  auto* fillImage = fill->AddComponent<zv::Image>();
  fillImage->SetShape(zv::Shape::RoundedRect);
  fillImage->SetCornerRadius(size.y * 0.5f);
  fillImage->SetColor(fillColor);
  fillImage->SetRaycastTarget(false);
  auto* slider = track->AddComponent<zv::Slider>();
  slider->fillRect = fill;
  // The bar only displays a value; EndPanel sets it from code and the player cannot drag it.
  slider->SetInteractable(false);
  slider->SetValueWithoutNotify(0.0f);
  return slider;
}

// Poses the two pages: 0 is the reveal page, 1 the summary page.
void PosePages(zv::Node& root, float t) {
  // Progress outside 0 to 1 is clamped before easing, so the tests for exactly 0 and 1 below hold
  // at both ends.
  const float e = zv::Evaluate(zv::Ease::InOutQuint, std::clamp(t, 0.0f, 1.0f));
  if (zv::Node* reveal = root.FindChild("Reveal")) {
    reveal->SetActive(e < 1.0f);
    if (auto* group = reveal->GetComponent<zv::CanvasGroup>()) {
      // The reveal page fades out in the first half and the summary fades in during the second. At
      // e = 0.25 the reveal has alpha 0.5 and the summary 0; at 0.5 both are 0; at 0.75 the
      // summary has 0.5.
      group->SetAlpha(1.0f - std::min(1.0f, e * 2.0f));
      // Each page takes input only when fully arrived, so no button on either page reacts during
      // the change.
      group->SetInteractable(e <= 0.0f);
    }
  }
  if (zv::Node* summary = root.FindChild("Summary")) {
    summary->SetActive(e > 0.0f);
    if (auto* group = summary->GetComponent<zv::CanvasGroup>()) {
      group->SetAlpha(std::max(0.0f, e * 2.0f - 1.0f));
      group->SetInteractable(e >= 1.0f);
    }
  }
  if (zv::Node* radar = root.FindChild("Radar")) {
    radar->SetAnchoredPosition(zv::Vec2::Lerp(kRadarRevealAt, kRadarSummaryAt, e));
    // Halfway the scale is 1 - 0.44 * 0.5 = 0.78, and at the end it is 0.56.
    radar->SetLocalScale(1.0f + (kRadarSummaryScale - 1.0f) * e);
  }
}

std::shared_ptr<zv::AnimationClip> PageClip(const char* name, float length, bool toSummary) {
  auto clip = std::make_shared<zv::AnimationClip>();
  clip->name = name;
  clip->length = length;
  // The idle clip ignores its time and holds pose 0, which also brings the reveal page back after
  // a summary.
  clip->pose = [toSummary](zv::Node& root, float t) { PosePages(root, toSummary ? t : 0.0f); };
  return clip;
}

void BuildRadar(EndPanel* end, zv::Node* n) {
  zv::Node* radar = RectChild(n, "Radar", kRadarRevealAt, {1000.0f, 1000.0f});
  // The outer pentagon filled white: the chart's paper.
  auto* paper = FillChild(radar, "Paper")->AddComponent<RadarMap>();
  paper->SetRaycastTarget(false);
  paper->SetSideCount(static_cast<int>(kAttributes.size()));
  paper->SetSplit(0);
  paper->SetWidth(0.0f);
  // The paper reaches 24 beyond the chart's radius on every corner, leaving a white margin around
  // it. All its values are 1, so it fills its whole outline.
  paper->SetRadius(kRadarRadius + 24.0f);
  paper->SetColor(zv::Color::White());
  paper->SetData(std::vector<float>(kAttributes.size(), 1.0f), false);

  auto* chart = FillChild(radar, "Chart")->AddComponent<RadarMap>();
  chart->SetRaycastTarget(false);
  chart->SetSideCount(static_cast<int>(kAttributes.size()));
  chart->SetSplit(4);
  chart->SetWidth(1.5f);
  chart->SetRadius(kRadarRadius);
  chart->SetLineColor(kCalm.WithAlpha(0.3f));
  chart->SetColor(kAccent.WithAlpha(0.62f));
  // Zeros stand in until EndPanel::Show supplies its own data.
  chart->SetData(std::vector<float>(kAttributes.size(), 0.0f), false);
  end->radarMap = chart;

  zv::Node* labels = FillChild(radar, "Labels");
  for (std::size_t i = 0; i < kAttributes.size(); ++i) {
    // Dots sit on the chart's corners at 360, and the names lie further out at 445 on the same
    // angles.
    zv::Image* dot = Panel(labels, std::string("Dot") + kAttributes[i].key, Corner(i, kRadarRadius),
                           {26.0f, 26.0f}, kAttributes[i].color, 13.0f);
    dot->SetShape(zv::Shape::Circle);
    dot->SetRaycastTarget(false);
    zv::Text* label = Label(labels, kAttributes[i].key, Tr(kAttributes[i].key), 54,
                            Corner(i, kLabelRadius), {220.0f, 80.0f}, kAttributes[i].color);
    // The reveal looks for this group to fade the name in; without it the name would appear at
    // once.
    label->node()->AddComponent<zv::CanvasGroup>();
    label->node()->SetActive(false);
    // EndPanel uses the same index for its scores and keys, so kAttributes must keep its order and
    // must not exceed its five slots.
    end->levelNameText[i] = label;
  }
}

void BuildRevealPage(EndPanel* end, zv::Node* n) {
  // The button callback keeps a handle and tests it, so a click after the panel is gone does
  // nothing.
  zv::Handle<EndPanel> self(end);
  zv::Node* reveal = FillChild(n, "Reveal");
  reveal->AddComponent<zv::CanvasGroup>();
  Label(reveal, "Heading", Tr("能力评估"), 72, {0.0f, 830.0f}, {1000.0f, 110.0f});

  zv::Node* message = RectChild(reveal, "Message", {0.0f, -440.0f}, {960.0f, 420.0f});
  end->downMessageCanvas = message->AddComponent<zv::CanvasGroup>();
  // Hidden until the first reveal fades it in.
  end->downMessageCanvas->SetAlpha(0.0f);
  Panel(message, "Card", {0.0f, 0.0f}, {960.0f, 420.0f}, zv::Color::White())
      ->SetRaycastTarget(false);
  end->downTitle = Label(message, "Title", "", 58, {0.0f, 130.0f}, {880.0f, 90.0f}, kInk);
  end->downMessageSlider = Bar(message, "Slider", {0.0f, 45.0f}, {820.0f, 30.0f}, kAccent);
  zv::Text* desc = Label(message, "Desc", "", 40, {0.0f, -90.0f}, {840.0f, 170.0f}, kCalm,
                         zv::TextAnchor::UpperCenter);
  desc->SetLineSpacing(1.25f);
  end->downDesc = desc;

  end->nextButton =
      TextButton(reveal, "Next", Tr("下一项"), {0.0f, -780.0f}, {480.0f, 136.0f}, [self] {
        if (self) self->OnClickNextButton();
      });
  MarkDefault(end->nextButton.get());
}

void BuildSummaryPage(EndPanel* end, zv::Node* n) {
  zv::Handle<EndPanel> self(end);
  zv::Node* summary = FillChild(n, "Summary");
  summary->AddComponent<zv::CanvasGroup>();
  Label(summary, "Caption", Tr("你的称号"), 40, {0.0f, 880.0f}, {800.0f, 60.0f}, kMuted);
  end->title = Label(summary, "Title", "", 96, {0.0f, 790.0f}, {1040.0f, 130.0f}, kAccent);

  const float cardHeight = kRowPitch * static_cast<float>(kAttributes.size()) + 40.0f;
  // The card is centred on the middle row. Five rows of 118 plus 40 make it 630 high at y = 100 -
  // 236 = -136; the first row lies 236 above that centre, back at kFirstRowY = 100.
  const float cardY = kFirstRowY - kRowPitch * 2.0f;
  zv::Node* rows =
      Panel(summary, "Rows", {0.0f, cardY}, {980.0f, cardHeight}, zv::Color::White())->node();
  rows->GetComponent<zv::Image>()->SetRaycastTarget(false);
  for (std::size_t i = 0; i < kAttributes.size(); ++i) {
    const AbilityAttribute& a = kAttributes[i];
    const float y = kRowPitch * (2.0f - static_cast<float>(i));
    zv::Node* row = RectChild(rows, a.key, {0.0f, y}, {940.0f, kRowPitch});
    zv::Node* faceNode = RectChild(row, "Face", {-410.0f, 0.0f}, {88.0f, 88.0f});
    auto* face = faceNode->AddComponent<zv::Image>();
    face->SetRaycastTarget(false);
    face->SetPreserveAspect(true);
    end->panel2Faces[i] = face;
    Label(row, "Name", Tr(kAttributes[i].key), 44, {-290.0f, 0.0f}, {120.0f, 70.0f}, a.color);
    zv::Text* text = Label(row, "Text", "", 36, {95.0f, 22.0f}, {630.0f, 56.0f}, kInk,
                           zv::TextAnchor::MiddleLeft);
    // The comment and its percent stay on one line, because the bar sits right beneath them.
    text->SetWrap(false);
    end->panel2Text[i] = text;
    end->panel2Sliders[i] = Bar(row, "Slider", {95.0f, -26.0f}, {630.0f, 18.0f}, a.color);
  }

  // Makes one callback type for all the summary buttons: it stores a member function pointer and
  // calls it only while the panel exists.
  const auto action = [self](void (EndPanel::*f)()) {
    return [self, f] {
      if (self) (self.get()->*f)();
    };
  };
  constexpr float kWide = 300.0f;
  constexpr float kGap = 26.0f;
  // Columns are 300 + 26 = 326 apart, so three buttons span 952 and fit within the 980 width of
  // the card above.
  MarkDefault(TextButton(summary, "Share", Tr("分享"), {-(kWide + kGap), -580.0f}, {kWide, 124.0f},
                         action(&EndPanel::OnClickShare)));
  TextButton(summary, "Copy", Tr("复制"), {0.0f, -580.0f}, {kWide, 124.0f},
             action(&EndPanel::CopyText));
  TextButton(summary, "ScreenShot", Tr("截图"), {kWide + kGap, -580.0f}, {kWide, 124.0f},
             action(&EndPanel::ScreenShot));
  TextButton(summary, "Store", Tr("商店"), {-(kWide + kGap), -726.0f}, {kWide, 104.0f},
             action(&EndPanel::OnClickStore), kCalm);
  TextButton(summary, "Forum", Tr("论坛"), {0.0f, -726.0f}, {kWide, 104.0f},
             action(&EndPanel::OnClickForm), kCalm);
  TextButton(summary, "MoreGame", Tr("更多游戏"), {kWide + kGap, -726.0f}, {kWide, 104.0f},
             action(&EndPanel::OnClickMoreGame), kCalm);
  TextButton(summary, "Back", Tr("返回标题"), {0.0f, -862.0f}, {440.0f, 104.0f},
             action(&EndPanel::OnClickBack), kMuted);
  // The page starts hidden, matching pose 0, until the summary clip activates it.
  summary->SetActive(false);
}

void LoadFaces(EndPanel* end) {
  // Sad to beaming, cool to warm: a glance at the faces tells the grades apart.
  constexpr std::array<zv::Color, 5> kFaceColors{
      zv::Color::FromHex(0x8D99AE), zv::Color::FromHex(0x8D99AE), zv::Color::FromHex(0x3A86FF),
      zv::Color::FromHex(0x17A589), zv::Color::FromHex(0xEF8354)};
  end->faceColors = kFaceColors;
  // Grades start at 1, so sprite 0 stays empty. A missing picture is logged and leaves its entry
  // null without stopping the build.
  for (std::size_t grade = 1; grade < end->faseSprites.size(); ++grade) {
    const std::string path = "art/report/face" + std::to_string(grade);
    end->faseSprites[grade] = zv::AssetStore::Load<zv::Sprite>(path);
    if (!end->faseSprites[grade]) zv::Log::Errorf("找不到图片{}", path);
  }
}

}  // namespace

EndPanel* BuildEndPanel(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "EndPanel", kPaper)->node();
  auto* end = n->AddComponent<EndPanel>();
  // In a wide window the sun carries on over the backdrop's sides, as on the title.
  Panel(n, "Sun", {0.0f, 1110.0f}, {1500.0f, 1100.0f}, zv::Color::FromHex(0xFBE3CF), 550.0f)
      ->SetRaycastTarget(false);

  BuildRevealPage(end, n);
  BuildSummaryPage(end, n);
  // The three nodes must remain children of this one under the names Reveal, Summary and Radar,
  // because PosePages finds them by name and skips any it does not find.
  BuildRadar(end, n);
  LoadFaces(end);
  LoadSound(end->showAudio, "sounds/report_reveal");
  LoadSound(end->endAudio, "sounds/report_title");

  auto* anim = n->AddComponent<zv::Animator>();
  // The states are registered under the same constants that EndPanel passes to Play. Idle needs
  // hardly any length because its pose does not change; the summary takes 0.7.
  anim->AddState(EndPanel::kIdleState, PageClip(EndPanel::kIdleState, 0.1f, false));
  anim->AddState(EndPanel::kSummaryState, PageClip(EndPanel::kSummaryState, kSummarySeconds, true));
  end->anim = anim;
  // Escape does what the report's 返回标题 does, on either page.
  zv::Handle<EndPanel> self(end);
  zv::BackHandler::AddTo(n, [self] {
    if (self) self->OnClickBack();
  });
  return end;
}

}  // namespace screen_layouts
