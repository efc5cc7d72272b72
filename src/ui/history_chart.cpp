/*
 * Works out one bar per score and draws the bars over a base line. Layout holds all the geometry;
 * Bars and OnPopulateMesh both go through it, so a mark placed from Bars fits the drawn bars as
 * long as the node's size is the same.
 */
#include "ui/history_chart.h"

#include <algorithm>

#include "engine/scene/node.h"

void HistoryChart::SetRuns(std::vector<int> scores, int bestIndex) {
  scores_ = std::move(scores);
  // Checked against the new scores, which must already be stored; an index out of range marks
  // none.
  bestIndex_ = bestIndex >= 0 && bestIndex < barCount() ? bestIndex : -1;
  SetVerticesDirty();
}

std::vector<HistoryChart::Bar> HistoryChart::Layout(zv::Vec2 size, const std::vector<int>& scores) {
  std::vector<Bar> bars;
  if (scores.empty() || size.x <= 0.0f || size.y <= 0.0f) return bars;
  const auto [lowest, highest] = std::minmax_element(scores.begin(), scores.end());
  const double low = std::min(0, *lowest);
  // At least 1, so scores that are all zero do not divide by zero. Doubles keep the difference of
  // two far-apart ints from overflowing.
  const double span = std::max(1.0, static_cast<double>(*highest) - low);
  // Three runs get slots of 76 and stand as a centred group; fifty runs on a width of 860 get 17.2
  // each.
  const float slot = std::min(kMaxSlot, size.x / static_cast<float>(scores.size()));
  const float width = std::max(2.0f, slot * 0.7f);
  const float left = -slot * static_cast<float>(scores.size()) * 0.5f;
  const float foot = -size.y * 0.5f + kBaseLine;
  // A height of 360 leaves 276. For scores 20 and 80 the shares are 0.25 and 1, giving bars of 79
  // and 286.
  const float room = std::max(0.0f, size.y - kBaseLine - kTopRoom - kMinBarHeight);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const float share = static_cast<float>((static_cast<double>(scores[i]) - low) / span);
    bars.push_back({{left + slot * (static_cast<float>(i) + 0.5f), foot},
                    {width, kMinBarHeight + room * share}});
  }
  return bars;
}

std::vector<HistoryChart::Bar> HistoryChart::Bars() const {
  return Layout(node() ? node()->size() : zv::Vec2{}, scores_);
}

void HistoryChart::OnPopulateMesh(zv::Mesh& mesh) {
  mesh.Clear();
  const zv::Vec2 size = node() ? node()->size() : zv::Vec2{};
  const float bottom = -size.y * 0.5f;
  mesh.AddRect({-size.x * 0.5f, bottom}, {size.x * 0.5f, bottom + kBaseLine}, lineColor);
  const std::vector<Bar> bars = Layout(size, scores_);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    const zv::Color& color = static_cast<int>(i) == bestIndex_ ? bestColor : barColor;
    mesh.AddRect({bar.foot.x - bar.size.x * 0.5f, bar.foot.y},
                 {bar.foot.x + bar.size.x * 0.5f, bar.foot.y + bar.size.y}, color);
  }
}
