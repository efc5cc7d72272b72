/*
 * Lays the share card out as an ordinary scene tree and turns it into a PNG. Save puts a temporary
 * canvas the size of the window into the live scene, has Build fill it, then moves the card under
 * the window, reads back one window's worth of pixels at a time and stitches the pieces into one
 * image. Because the pixels come from the real display, an open window is needed, and the
 * temporary canvas has to leave the scene on success and failure alike.
 */
#include "ui/share_card.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/score_to_rank.h"
#include "engine/core/local_time.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/pixels.h"
#include "engine/render/png_file.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "services/multilang_manager.h"
#include "ui/ability_attributes.h"
#include "ui/radar_map.h"
#include "ui/ui_widgets.h"

using namespace ui_widgets;

namespace {

constexpr float kHalfHeight = ShareCard::kHeight * 0.5f;
constexpr float kRadarRadius = 230.0f;
// The axis names sit 65 units outside the chart. The lowest of five reaches about y = -331 on the
// card (-60 - 239 - 32), just clear of the rows, whose top is at -360.
constexpr float kLabelRadius = 295.0f;
constexpr zv::Vec2 kRadarAt{0.0f, -60.0f};
// Over every other canvas while the card is drawn.
constexpr int kCardSortingOrder = 1 << 20;

// Position of axis i around the centre, starting at the top and going clockwise, since x takes the
// sine and y the cosine. With five axes, i = 1 is at 72 degrees, so radius 295 gives about (281,
// 91).
zv::Vec2 Corner(std::size_t i, float radius) {
  const float angle =
      6.2831855f / static_cast<float>(kAbilityAttributes.size()) * static_cast<float>(i);
  return {radius * std::sin(angle), radius * std::cos(angle)};
}

// An attribute beyond the end of the list counts as tested, so an empty list means that all were
// tested.
bool TestedAt(const std::vector<bool>& tested, std::size_t i) {
  return i >= tested.size() || tested[i];
}

// A missing score reads as 0, and one outside 0..1 is clamped, so the radar and the percentages
// stay in range.
float ValueAt(const std::vector<float>& values, std::size_t i) {
  return i < values.size() ? std::clamp(values[i], 0.0f, 1.0f) : 0.0f;
}

void BuildRadar(zv::Node* card, const ShareCardContent& content) {
  zv::Node* radar = RectChild(card, "Radar", kRadarAt, {800.0f, 800.0f});
  const int sides = static_cast<int>(kAbilityAttributes.size());
  // A full white polygon, 20 units larger than the chart, serves as its background. It is created
  // first so that the chart lies over it.
  auto* paper = FillChild(radar, "Paper")->AddComponent<RadarMap>();
  paper->SetSideCount(sides);
  paper->SetSplit(0);
  paper->SetWidth(0.0f);
  paper->SetRadius(kRadarRadius + 20.0f);
  paper->SetColor(zv::Color::White());
  paper->SetData(std::vector<float>(kAbilityAttributes.size(), 1.0f), false);
  auto* chart = FillChild(radar, "Chart")->AddComponent<RadarMap>();
  chart->SetSideCount(sides);
  chart->SetSplit(4);
  chart->SetWidth(1.5f);
  chart->SetRadius(kRadarRadius);
  chart->SetLineColor(kCalm.WithAlpha(0.3f));
  chart->SetColor(kAccent.WithAlpha(0.62f));
  // An untested attribute is drawn at 0, just like a score of 0; only the rows below tell the two
  // apart.
  std::vector<float> values;
  for (std::size_t i = 0; i < kAbilityAttributes.size(); ++i)
    values.push_back(TestedAt(content.tested, i) ? ValueAt(content.scores, i) : 0.0f);
  chart->SetData(values, false);
  for (std::size_t i = 0; i < kAbilityAttributes.size(); ++i) {
    const AbilityAttribute& a = kAbilityAttributes[i];
    Label(radar, std::string("Axis") + a.key, Tr(a.key), 44, Corner(i, kLabelRadius),
          {200.0f, 64.0f}, a.color);
  }
}

// The five attributes in a row under the radar: name over percentage (or 未测).
void BuildRows(zv::Node* card, const ShareCardContent& content) {
  constexpr float kPitch = 200.0f;
  constexpr float kY = -445.0f;
  for (std::size_t i = 0; i < kAbilityAttributes.size(); ++i) {
    const AbilityAttribute& a = kAbilityAttributes[i];
    // The 2.0 is the middle index of five, so the cells are centred at -400, -200, 0, 200 and 400.
    // With a width of 184 that leaves gaps of 16, and another number of attributes would need
    // another offset.
    const float x = kPitch * (static_cast<float>(i) - 2.0f);
    zv::Node* cell = Panel(card, std::string("Row") + a.key, {x, kY}, {184.0f, 170.0f},
                           zv::Color::White(), 28.0f)
                         ->node();
    Panel(cell, "Mark", {0.0f, 62.0f}, {184.0f, 10.0f}, a.color, 5.0f);
    Label(cell, "Name", Tr(a.key), 40, {0.0f, 18.0f}, {180.0f, 56.0f}, a.color);
    const std::string value =
        TestedAt(content.tested, i)
            ? std::to_string(ScoreToRank::WholePercent(ValueAt(content.scores, i))) + "%"
            : std::string("未测");
    Label(cell, "Value", value, 50, {0.0f, -44.0f}, {180.0f, 64.0f}, kInk);
  }
}

}  // namespace

zv::Node* ShareCard::Build(zv::Node* parent, const ShareCardContent& content) {
  zv::Node* card = parent->CreateRectChild("ShareCard");
  // Anchor and pivot are both the top-left corner, which lets Save bring any part of the card into
  // view through the anchored position alone.
  card->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  card->SetPivot({0.0f, 1.0f});
  card->SetSizeDelta({static_cast<float>(kWidth), static_cast<float>(kHeight)});
  card->SetAnchoredPosition({0.0f, 0.0f});
  Panel(card, "Paper", {0.0f, 0.0f}, {static_cast<float>(kWidth), static_cast<float>(kHeight)},
        kPaper, 0.0f);
  // The children are placed from the card's centre with y upwards: a centre 110 below the top edge
  // and a height of 220 make the band flush with that edge.
  Panel(card, "Band", {0.0f, kHalfHeight - 110.0f}, {static_cast<float>(kWidth), 220.0f}, kInk,
        0.0f);
  Label(card, "Game", "Zorvane", 84, {0.0f, kHalfHeight - 90.0f}, {1000.0f, 110.0f},
        zv::Color::White());
  Label(card, "Heading", Tr("能力评估"), 38, {0.0f, kHalfHeight - 170.0f}, {1000.0f, 56.0f},
        kMuted);
  Label(card, "TitleCaption", Tr("我的称号"), 36, {0.0f, kHalfHeight - 262.0f}, {1000.0f, 56.0f},
        kCalm);
  // The title is shown as given, without a language lookup, so the caller passes it ready to
  // display.
  Label(card, "Title", content.title, 80, {0.0f, kHalfHeight - 338.0f}, {1000.0f, 110.0f}, kAccent);
  BuildRadar(card, content);
  BuildRows(card, content);
  Label(card, "Footer", content.date + "  ·  " + Tr("十五项测试，看看你超越了多少人类"), 32,
        {0.0f, -kHalfHeight + 70.0f}, {1000.0f, 56.0f}, kMuted);
  return card;
}

bool ShareCard::Save(const ShareCardContent& content, const std::string& path) {
  zv::Display& display = zv::Display::Instance();
  const int w = display.isOpen() ? display.pixelWidth() : 0;
  const int h = display.isOpen() ? display.pixelHeight() : 0;
  // The window size is also the step of the loops below, which would never end with a step of 0.
  if (w <= 0 || h <= 0) {
    zv::Log::Error("没有画面，分享卡片无法绘制");
    return false;
  }
  // A canvas of the output's own pixel size draws one pixel a unit; the card slides under
  // it piece by piece.
  auto canvasNode = zv::Node::CreateRect("ShareCardCanvas");
  auto* canvas = canvasNode->AddComponent<zv::Canvas>();
  canvas->SetDesignSize({static_cast<float>(w), static_cast<float>(h)});
  canvas->SetSortingOrder(kCardSortingOrder);
  zv::Node* root = zv::Engine::Instance().scene().root()->AddChild(std::move(canvasNode));
  zv::Node* card = Build(root, content);

  zv::Pixels image;
  image.width = kWidth;
  image.height = kHeight;
  image.rgba.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
  bool drawn = true;
  for (int top = 0; drawn && top < kHeight; top += h) {
    for (int left = 0; drawn && left < kWidth; left += w) {
      // Moving the card left by left and up by top puts that point of it at the window's top-left
      // corner. In an 800 x 600 window the pieces start at x = 0 and 800 and at y = 0, 600 and
      // 1200, six in all.
      card->SetAnchoredPosition({static_cast<float>(-left), static_cast<float>(top)});
      zv::Pixels piece;
      // The copy below takes w and h as the piece's dimensions, so a piece of another size counts
      // as a failure.
      drawn = display.ReadPixels(piece) && piece.width == w && piece.height == h;
      if (!drawn) break;
      // The last column and row may hang over the card's edge, and only the part inside is copied:
      // at 800 x 600 the last piece gives 280 x 150 pixels.
      const int cols = std::min(w, kWidth - left);
      for (int y = 0; y < std::min(h, kHeight - top); ++y)
        std::memcpy(&image.rgba[(static_cast<std::size_t>(top + y) * kWidth + left) * 4],
                    &piece.rgba[static_cast<std::size_t>(y) * w * 4],
                    static_cast<std::size_t>(cols) * 4);
    }
  }
  // Reached after a failed read too, because the loops end through drawn instead of returning, so
  // the canvas never stays in the scene.
  root->SetActive(false);
  zv::Scene::Destroy(root);
  if (!drawn) {
    zv::Log::Error("分享卡片绘制失败");
    return false;
  }
  return zv::WritePng(image, path);
}

std::string ShareCard::Today() {
  return zv::LocalTimeText("%Y-%m-%d");
}
