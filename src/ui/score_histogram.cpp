/*
 * Draws a score distribution as bars or a filled curve, with markers for the player's score and
 * the best one. Show stores the data, writes and places the labels and sets the reveal to 0;
 * SetReveal then fades the marker labels and marks the mesh for rebuilding. OnPopulateMesh redraws
 * everything from the stored state. Mesh and labels both take their positions from PlotArea and
 * MarkerX, which keeps them in line with each other.
 */
#include "ui/score_histogram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "services/multilang_manager.h"
#include "ui/ui_widgets.h"

namespace {

constexpr int kMarkFont = 32;
constexpr int kAxisFont = 28;
constexpr float kMarkerWidth = 4.0f;
constexpr float kLabelGap = 12.0f;
// A bin with anyone in it stays visible, however few against the fullest.
constexpr float kLeastBar = 3.0f;
// How far in from the axis end the cut mark of an axis cut short stands.
constexpr float kCutInset = 14.0f;

// Eases out: fast at first, settling at the end, like the bar beside it.
float Grown(float reveal) {
  // The cube of what remains is taken off 1: a reveal of 0.5 leaves t at 0.5 and gives 1 - 0.125 =
  // 0.875, so the bars are nearly full at half time.
  const float t = 1.0f - std::clamp(reveal, 0.0f, 1.0f);
  return 1.0f - t * t * t;
}

// Scales the colour's own alpha and does not replace it, so a half transparent colour stays so at
// full reveal.
void Fade(zv::Text* text, zv::Color color, float alpha) {
  if (text) text->SetColor(color.WithAlpha(color.a * alpha));
}

}  // namespace

void ScoreHistogram::Show(ScoreDistribution distribution, int score, std::optional<int> best) {
  distribution_ = std::move(distribution);
  score_ = score;
  // A best equal to the score would put two markers and labels on one spot, so it is dropped.
  best_ = best && *best != score ? best : std::nullopt;
  if (node()) node()->SetActive(!distribution_.empty());
  if (distribution_.empty()) return;
  // An axis cut short of the score says so at that end.
  const std::string low = std::to_string(distribution_.lowScore());
  const std::string high = std::to_string(distribution_.highScore());
  if (lowLabel) lowLabel->SetText(distribution_.cutLow() ? "≤" + low : low);
  if (highLabel) highLabel->SetText(distribution_.cutHigh() ? "≥" + high : high);
  if (playerLabel) playerLabel->SetText(std::to_string(score));
  if (bestLabel) {
    bestLabel->SetText(best_ ? MutilangManager::GetMuti("最佳") + " " + std::to_string(*best_)
                             : "");
    // Switched on again here because PlaceLabels may have hidden the label for lack of room in an
    // earlier Show.
    bestLabel->node()->SetActive(best_.has_value());
  }
  Fade(lowLabel.get(), axisColor, 1.0f);
  Fade(highLabel.get(), axisColor, 1.0f);
  // Has to come after the texts are set, since the labels' widths are measured from them.
  PlaceLabels();
  SetReveal(0.0f);
}

void ScoreHistogram::SetReveal(float reveal) {
  // std::clamp passes NaN through, and it would then spread into the bar heights and alphas, so it
  // is caught first.
  reveal_ = std::isnan(reveal) ? 0.0f : std::clamp(reveal, 0.0f, 1.0f);
  Fade(playerLabel.get(), playerColor, reveal_);
  Fade(bestLabel.get(), bestColor, reveal_);
  SetVerticesDirty();
}

// In local units with y upwards. A rect of height 300 starting at y -150 gives a bottom of -110
// and a top of 100. For one of height 60 from -30 the top would be -20, below the bottom of 10, so
// the max keeps the plot at height 0 and not negative.
ScoreHistogram::Plot ScoreHistogram::PlotArea() const {
  const zv::Rect r = node() ? node()->rect() : zv::Rect{};
  return {r.x, r.x + r.width, r.y + kAxisRoom,
          std::max(r.y + kAxisRoom, r.y + r.height - kMarkRoom)};
}

float ScoreHistogram::MarkerX(int score) const {
  const Plot plot = PlotArea();
  // With a plot from -300 to 300, a fraction of 0.25 lands at -150.
  return plot.left + (plot.right - plot.left) * distribution_.Fraction(score);
}

void ScoreHistogram::PlaceLabels() {
  const Plot plot = PlotArea();
  const float labelY = plot.top + kMarkRoom * 0.5f;
  // A label of this width centred near x, kept within the plot.
  auto within = [&](float x, float width) {
    // Half the width is capped at half the plot, as std::clamp needs its lower bound not above the
    // upper one. In a plot from -300 to 300, a label 80 wide wanted at 290 is moved to 260.
    const float half = std::min(width * 0.5f, (plot.right - plot.left) * 0.5f);
    return std::clamp(x, plot.left + half, plot.right - half);
  };
  auto widthOf = [](zv::Text* text) { return text ? text->preferredWidth() + 8.0f : 0.0f; };
  const float playerWidth = widthOf(playerLabel.get());
  const float playerX = within(MarkerX(score_), playerWidth);
  if (playerLabel) {
    playerLabel->node()->SetSizeDelta({playerWidth, kMarkRoom});
    playerLabel->node()->SetAnchoredPosition({playerX, labelY});
  }
  if (!bestLabel || !best_) return;
  const float bestWidth = widthOf(bestLabel.get());
  const float wanted = MarkerX(*best_);
  float bestX = within(wanted, bestWidth);
  // The least distance between the two centres: widths of 80 and 120 need 100 plus the gap of 12,
  // so 112.
  const float apart = (playerWidth + bestWidth) * 0.5f + kLabelGap;
  if (std::fabs(bestX - playerX) < apart) {
    // Beside the player's label, on the best marker's side when there is room there.
    const float right = playerX + apart;
    const float left = playerX - apart;
    const bool rightFits = right + bestWidth * 0.5f <= plot.right;
    const bool leftFits = left - bestWidth * 0.5f >= plot.left;
    // The right side is taken when the best lies there and fits, or when the left has no room.
    // With a plot to 300, the player at 200, the best wanted at 230 and the widths 80 and 120, the
    // right would reach 312 + 60 = 372, so the label goes left to 88. Only the label moves; the
    // marker stays at its score.
    if ((wanted >= playerX && rightFits) || !leftFits)
      bestX = right;
    else
      bestX = left;
    // With no room on either side the label is hidden so that it can't cover the player's; its
    // marker is still drawn.
    bestLabel->node()->SetActive(rightFits || leftFits);
  }
  bestLabel->node()->SetSizeDelta({bestWidth, kMarkRoom});
  bestLabel->node()->SetAnchoredPosition({bestX, labelY});
}

// Later shapes cover earlier ones: the markers lie over the bars, and the player's over the best
// where they come close. At reveal 0 the markers are left out while the axis line and cut marks
// are drawn.
void ScoreHistogram::OnPopulateMesh(zv::Mesh& mesh) {
  mesh.Clear();
  if (distribution_.empty()) return;
  const Plot plot = PlotArea();
  const float grown = Grown(reveal_);
  if (distribution_.source() == ScoreDistribution::Source::Table)
    AddBins(mesh, plot, grown);
  else
    AddCurve(mesh, plot, grown);
  mesh.AddRect({plot.left, plot.bottom - 2.0f}, {plot.right, plot.bottom},
               axisColor.WithAlpha(0.5f));
  if (distribution_.cutLow()) AddCut(mesh, plot, plot.left + kCutInset);
  if (distribution_.cutHigh()) AddCut(mesh, plot, plot.right - kCutInset);
  if (reveal_ <= 0.0f) return;
  if (best_) AddMarker(mesh, plot, MarkerX(*best_), bestColor.WithAlpha(bestColor.a * reveal_));
  AddMarker(mesh, plot, MarkerX(score_), playerColor.WithAlpha(playerColor.a * reveal_));
}

void ScoreHistogram::AddBins(zv::Mesh& mesh, const Plot& plot, float grown) const {
  const auto& heights = distribution_.heights();
  const auto n = static_cast<float>(heights.size());
  const float step = (plot.right - plot.left) / n;
  // The gap is 18% of a step but at least 2 units. Twenty bins over 600 units give steps of 30,
  // gaps of 5.4 and bars 24.6 wide, each inset by half a gap.
  const float gap = std::max(2.0f, step * 0.18f);
  // A score under the table's lowest has reached no one: it stands at the first bin's
  // edge with every bin in the calm colour.
  const int reached =
      score_ < distribution_.dataLowScore() ? -1 : distribution_.IndexOf(score_);
  const float tall = plot.top - plot.bottom;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    // Empty bins are skipped before the least height applies, or they would look as if someone
    // were in them.
    if (heights[i] <= 0.0f) continue;
    const float x0 = plot.left + step * static_cast<float>(i) + gap * 0.5f;
    // The least height is applied before the growth factor, so small bars also rise from the
    // baseline.
    const float h = std::max(kLeastBar, heights[i] * tall) * grown;
    // The index is compared as an int because reached may be -1; as an unsigned value that would
    // become huge and colour every bin as reached.
    const zv::Color color = static_cast<int>(i) <= reached ? reachedColor : binColor;
    mesh.AddRect({x0, plot.bottom}, {x0 + step - gap, plot.bottom + h}, color);
  }
}

void ScoreHistogram::AddCurve(zv::Mesh& mesh, const Plot& plot, float grown) const {
  const auto& heights = distribution_.heights();
  const std::size_t n = heights.size();
  const float width = plot.right - plot.left;
  const float tall = (plot.top - plot.bottom) * grown;
  const float mark = distribution_.Fraction(score_);
  auto point = [&](float f) {
    return zv::Vec2{plot.left + width * f, plot.bottom + distribution_.HeightAt(f) * tall};
  };
  const zv::Color edge = axisColor.WithAlpha(0.6f);
  // The samples stand evenly from 0 to 1, with a column between each two neighbours. The condition
  // also keeps out fewer than two samples, where n - 1 would be no use as a divisor.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const float f0 = static_cast<float>(i) / static_cast<float>(n - 1);
    const float f1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    // A column that holds the marker is cut there, so the reached colour ends on it.
    std::array<std::pair<float, float>, 2> parts{{{f0, f1}, {f1, f1}}};
    // With five samples and the mark at 0.4, the column from 0.25 to 0.5 becomes 0.25 to 0.4 in
    // the reached colour and 0.4 to 0.5 in the calm one. Otherwise the second part has no width
    // and is skipped below.
    if (mark > f0 && mark < f1) parts = {{{f0, mark}, {mark, f1}}};
    for (auto [a, b] : parts) {
      if (b <= a) continue;
      const zv::Vec2 p0 = point(a);
      const zv::Vec2 p1 = point(b);
      const zv::Color fill = b <= mark ? reachedColor : binColor;
      mesh.AddQuad({zv::Vec2{p0.x, plot.bottom}, p0, p1, {p1.x, plot.bottom}}, fill);
      // A band 3 units thick, centred on the curve, outlines the top of the area.
      mesh.AddQuad({zv::Vec2{p0.x, p0.y - 1.5f},
                    {p0.x, p0.y + 1.5f},
                    {p1.x, p1.y + 1.5f},
                    {p1.x, p1.y - 1.5f}},
                   edge);
    }
  }
}

void ScoreHistogram::AddCut(zv::Mesh& mesh, const Plot& plot, float x) const {
  // Two slashes across the axis, the usual mark of an axis that goes on past what it shows.
  const zv::Color color = axisColor;
  // Each slash is 3 wide and leans 7 to the right over its height of 16. With the inset of 14, the
  // pair stays 5 units inside the plot's end.
  for (float dx : {-4.0f, 4.0f})
    mesh.AddQuad({zv::Vec2{x + dx - 5.0f, plot.bottom - 9.0f},
                  {x + dx - 2.0f, plot.bottom - 9.0f},
                  {x + dx + 5.0f, plot.bottom + 7.0f},
                  {x + dx + 2.0f, plot.bottom + 7.0f}},
                 color);
}

void ScoreHistogram::AddMarker(zv::Mesh& mesh, const Plot& plot, float x, zv::Color color) const {
  const float half = kMarkerWidth * 0.5f;
  mesh.AddRect({x - half, plot.bottom}, {x + half, plot.top}, color);
  // A small flag under the label points down at the marker.
  mesh.AddQuad({zv::Vec2{x - 9.0f, plot.top},
                {x - 9.0f, plot.top + 4.0f},
                {x + 9.0f, plot.top + 4.0f},
                {x + 9.0f, plot.top}},
               color);
  const int a = mesh.AddVertex({x - 9.0f, plot.top}, color);
  const int b = mesh.AddVertex({x + 9.0f, plot.top}, color);
  const int c = mesh.AddVertex({x, plot.top - 10.0f}, color);
  mesh.AddTriangle(a, b, c);
}

// Points a copy's handles at the copy's own labels; otherwise its Show would write into the
// original's. A new handle among the settings needs its line here, while colours need none.
void ScoreHistogramSettings::Remap(const zv::CloneMap& map) {
  lowLabel = map.Remap(lowLabel);
  highLabel = map.Remap(highLabel);
  playerLabel = map.Remap(playerLabel);
  bestLabel = map.Remap(bestLabel);
}

ScoreHistogram* BuildScoreHistogram(zv::Node* parent, std::string name, zv::Vec2 position,
                                    zv::Vec2 size) {
  using namespace ui_widgets;
  zv::Node* box = RectChild(parent, std::move(name), position, size);
  auto* histogram = box->AddComponent<ScoreHistogram>();
  histogram->SetRaycastTarget(false);
  // Centres the axis labels in the room PlotArea keeps free at the bottom: a height of 300 gives
  // -150 + 20 = -130. Each takes half the width and is aligned to its outer end, so the texts
  // stand under the ends of the axis.
  const float axisY = -size.y * 0.5f + ScoreHistogram::kAxisRoom * 0.5f;
  const zv::Vec2 axisBox{size.x * 0.5f, ScoreHistogram::kAxisRoom};
  histogram->lowLabel = Label(box, "Low", "", kAxisFont, {-size.x * 0.25f, axisY}, axisBox, kCalm,
                              zv::TextAnchor::MiddleLeft);
  histogram->highLabel = Label(box, "High", "", kAxisFont, {size.x * 0.25f, axisY}, axisBox, kCalm,
                               zv::TextAnchor::MiddleRight);
  // The position and width of both marker labels are only placeholders; PlaceLabels sets them once
  // there is a score to show.
  histogram->playerLabel =
      Label(box, "Player", "", kMarkFont, {0.0f, 0.0f}, {120.0f, ScoreHistogram::kMarkRoom}, kInk);
  histogram->bestLabel =
      Label(box, "Best", "", kMarkFont, {0.0f, 0.0f}, {160.0f, ScoreHistogram::kMarkRoom}, kAccent);
  return histogram;
}
