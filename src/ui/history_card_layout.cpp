/*
 * Builds the history card's nodes under the given parent and stores handles to them in a
 * HistoryCard component. The texts that depend on a level are created empty and filled later by
 * HistoryCard::Show, which also switches between the two groups built here, Runs and Empty. The
 * card is returned hidden, with its sounds, closing controls and entrance animation already
 * attached.
 */
#include <string>

#include "engine/animation/animation_player.h"
#include "engine/tween/ease.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/text.h"
#include "services/sound_loader.h"
#include "ui/history_card.h"
#include "ui/history_chart.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

namespace {

constexpr zv::Color kRowBack = zv::Color::FromHex(0xF3F0E6);
constexpr float kBoxWidth = 960.0f;
constexpr float kBoxHeight = 1400.0f;
// Leaves (960 - 860) / 2 = 50 units of margin on either side of the box.
constexpr float kInner = 860.0f;
constexpr zv::Vec2 kChartAt{0.0f, 175.0f};
constexpr zv::Vec2 kChartSize{kInner, 360.0f};
// Row centres run down from here by kRowStep: row 0 is at -135 and row 4 at -135 - 80 * 4 = -455.
// A step of 80 with rows 68 high leaves a gap of 12. More rows or a larger step would bring the
// last one closer to the close button at -620.
constexpr float kFirstRowY = -135.0f;
constexpr float kRowStep = 80.0f;
constexpr float kRowHeight = 68.0f;

// One line of the latest runs: date, score, percentile, length from left to right.
HistoryCard::RunRow BuildRow(zv::Node* parent, std::size_t index) {
  const float y = kFirstRowY - kRowStep * static_cast<float>(index);
  zv::Image* back = Panel(parent, "Run" + std::to_string(index), {0.0f, y}, {kInner, kRowHeight},
                          kRowBack, 22.0f);
  back->SetRaycastTarget(false);
  zv::Node* row = back->node();
  HistoryCard::RunRow out;
  out.row = row;
  out.date = Label(row, "Date", "", 32, {-300.0f, 0.0f}, {240.0f, 60.0f}, kCalm,
                   zv::TextAnchor::MiddleLeft);
  // The widest of the four columns, because Show may add the keyboard word after the score.
  out.score = Label(row, "Score", "", 34, {-40.0f, 0.0f}, {250.0f, 60.0f}, kInk,
                    zv::TextAnchor::MiddleLeft);
  out.percent = Label(row, "Percent", "", 32, {190.0f, 0.0f}, {200.0f, 60.0f}, kAccent,
                      zv::TextAnchor::MiddleLeft);
  out.length = Label(row, "Length", "", 32, {345.0f, 0.0f}, {150.0f, 60.0f}, kMuted,
                     zv::TextAnchor::MiddleRight);
  return out;
}

}  // namespace

HistoryCard* BuildHistoryCard(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "HistoryCard", zv::Color(0.0f, 0.0f, 0.0f, 0.55f))->node();
  auto* card = n->AddComponent<HistoryCard>();
  // The button and back callbacks capture this handle and test it, so they do nothing once the
  // card is gone.
  zv::Handle<HistoryCard> self(card);
  card->openAudio.audioClip = LoadSoundClip("sounds/whoosh");
  card->closeAudio.audioClip = LoadSoundClip("sounds/click");

  zv::Node* box =
      Panel(n, "Box", {0.0f, 0.0f}, {kBoxWidth, kBoxHeight}, zv::Color::White(), 48.0f)->node();
  Label(box, "Heading", Tr("历史记录"), 36, {0.0f, 615.0f}, {kInner, 56.0f}, kMuted);
  card->levelName = Label(box, "LevelName", "", 64, {0.0f, 545.0f}, {kInner, 90.0f});
  // The count and the best line share one row: two boxes of 430, centred at -215 and 215, fill the
  // inner width of 860 exactly, with their texts aligned to the outer edges.
  card->countText = Label(box, "Count", "", 38, {-215.0f, 455.0f}, {430.0f, 64.0f}, kCalm,
                          zv::TextAnchor::MiddleLeft);
  card->bestText = Label(box, "Best", "", 40, {215.0f, 455.0f}, {430.0f, 64.0f}, kAccent,
                         zv::TextAnchor::MiddleRight);

  // The chart, the best mark, the heading and the rows all hang under this node, so that Show can
  // hide them with one switch when the level has no runs.
  zv::Node* runs = FillChild(box, "Runs");
  card->runsGroup = runs;
  zv::Node* chartNode = RectChild(runs, "Chart", kChartAt, kChartSize);
  auto* chart = chartNode->AddComponent<HistoryChart>();
  chart->barColor = kMuted.WithAlpha(0.6f);
  chart->bestColor = kAccent;
  chart->SetRaycastTarget(false);
  card->chart = chart;
  // A child of Runs rather than of the chart, which is why Show adds the chart's position when
  // placing it. kChartAt is just a starting point until then.
  zv::Text* mark = Label(runs, "BestMark", Tr("最佳"), 30, kChartAt, {110.0f, 48.0f}, kAccent);
  card->bestMark = mark->node();
  Label(runs, "Latest", Tr("最近的测试"), 34, {0.0f, -55.0f}, {kInner, 56.0f}, kMuted,
        zv::TextAnchor::MiddleLeft);
  // Rows are added from top to bottom, and Show puts the newest run into rows[0]; changing the
  // order here would turn the list upside down.
  for (std::size_t i = 0; i < HistoryCard::kListedRuns; ++i)
    card->rows.push_back(BuildRow(runs, i));

  // Takes the place of Runs in the same box; Show activates exactly one of the two.
  zv::Node* empty = FillChild(box, "Empty");
  Label(empty, "Text", Tr("还没有测试记录"), 44, {0.0f, 160.0f}, {kInner, 80.0f}, kInk);
  Label(empty, "Hint", Tr("完成一次测试，成绩就会记在这里"), 34, {0.0f, 70.0f}, {kInner, 70.0f},
        kMuted);
  card->emptyObject = empty;

  MarkDefault(TextButton(
      box, "Close", Tr("关闭"), {0.0f, -620.0f}, {560.0f, 110.0f},
      [self] {
        if (self) self->Close();
      },
      kCalm));
  zv::BackHandler::AddTo(n, [self] {
    if (self) self->Close();
  });

  // The fade works on the whole card, backdrop included, while the growth from 94% applies to the
  // box alone, so the backdrop covers its full area from the first frame.
  auto* group = n->AddComponent<zv::CanvasGroup>();
  auto* tp = n->AddComponent<zv::AnimationPlayer>();
  tp->SetDuration(0.2f);
  // Runs on real time, so the entrance does not depend on the game's time scale.
  tp->SetRealTime(true);
  tp->AddAnimation<zv::CanvasGroupAlphaAnimation>(group, 0.0f, 1.0f);
  auto* grow =
      tp->AddAnimation<zv::LocalScaleAnimation>(box, zv::Vec2{0.94f, 0.94f}, zv::Vec2{1.0f, 1.0f});
  grow->ease = zv::Ease::OutQuad;
  tp->SetEnabled(false);
  card->showTp = tp;
  // Hidden until Show switches the node on; IsOpen reads this same flag.
  n->SetActive(false);
  return card;
}

}  // namespace screen_layouts
