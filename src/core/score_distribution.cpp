/*
 * Builds the heights and axis for showing where a score falls among others, from a score table or
 * a percentile curve. ForLevel picks the source, and its overload with a score asks Reach how far
 * the axis may stretch and then rebuilds the heights over the new range. TableOver fills bins
 * through IndexOf, which like Fraction rests on Place, so a score's bin and its marker position
 * follow from the same mapping. A failed build returns an object whose source is None, which is
 * what empty() tests.
 */
#include "core/score_distribution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/score_to_rank.h"

ScoreDistribution ScoreDistribution::FromTable(const std::map<int, int>& table, int maxBins) {
  if (table.empty()) return {};
  // The map is sorted by score, so its first and last keys are the ends of the axis.
  return TableOver(table, table.begin()->first, table.rbegin()->first, maxBins);
}

ScoreDistribution ScoreDistribution::TableOver(const std::map<int, int>& table, int low,
                                               int high, int maxBins) {
  ScoreDistribution d;
  if (table.empty() || maxBins < 1) return d;
  // 64-bit: a table may span the whole int range.
  const std::int64_t span = static_cast<std::int64_t>(high) - low + 1;
  // Scores 1 to 100 with 20 bins give a span of 100 and 5 scores per bin: 5 lands in bin 0, 6 in
  // bin 1.
  const int bins = static_cast<int>(std::min<std::int64_t>(span, maxBins));
  // Source, axis, offset and the size of heights_ must be set before people are counted, because
  // IndexOf reads them all.
  d.source_ = Source::Table;
  d.lowScore_ = low;
  d.highScore_ = high;
  d.dataLowScore_ = table.begin()->first;
  d.axisLow_ = low;
  d.axisHigh_ = static_cast<double>(high) + 1.0;
  d.scoreOffset_ = 0.5;
  // IndexOf places scores by the number of bins.
  d.heights_.assign(static_cast<std::size_t>(bins), 0.0f);
  std::vector<double> people(static_cast<std::size_t>(bins), 0.0);
  for (auto [score, count] : table)
    // A negative head count is a fault of the table; it takes nobody away from a bin.
    people[static_cast<std::size_t>(d.IndexOf(score))] += std::max(count, 0);
  const double fullest = *std::max_element(people.begin(), people.end());
  // A fresh object is returned instead of d, whose source already says Table and would not count
  // as empty.
  if (fullest <= 0.0) return {};
  for (std::size_t i = 0; i < people.size(); ++i)
    d.heights_[i] = static_cast<float>(people[i] / fullest);
  return d;
}

ScoreDistribution ScoreDistribution::FromCurve(const PercentCurve& curve, int samples) {
  const auto& keys = curve.keys();
  if (keys.empty()) return {};
  return CurveOver(curve, keys.front().time, keys.back().time, samples);
}

ScoreDistribution ScoreDistribution::CurveOver(const PercentCurve& curve, double low,
                                               double high, int samples) {
  ScoreDistribution d;
  if (curve.keys().empty() || samples < 2) return d;
  // Equal ends are refused too, since Place divides by the length of the axis.
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return d;
  d.source_ = Source::Curve;
  d.axisLow_ = low;
  d.axisHigh_ = high;
  // The clamp keeps the value within an int, as casting a larger double is undefined.
  d.lowScore_ = static_cast<int>(std::clamp(std::round(low), -2.0e9, 2.0e9));
  d.dataLowScore_ = d.lowScore_;
  d.highScore_ = static_cast<int>(std::clamp(std::round(high), -2.0e9, 2.0e9));
  d.heights_.reserve(static_cast<std::size_t>(samples));
  float top = 0.0f;
  for (int i = 0; i < samples; ++i) {
    // Dividing by samples - 1 puts a sample on both ends, which is why fewer than 2 are refused.
    // Over 0 to 470, 48 samples lie 10 apart.
    const double x = low + (high - low) * i / (samples - 1);
    const float v = curve.Evaluate(static_cast<float>(x));
    d.heights_.push_back(std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f));
    top = std::max(top, d.heights_.back());
  }
  // Heights keep the curve's own values and are not scaled to the highest; top merely detects a
  // curve that is 0 throughout.
  if (top <= 0.0f) return {};
  return d;
}

ScoreDistribution ScoreDistribution::ForLevel(std::string_view levelName) {
  if (const auto* table = ScoreToRank::TableOf(levelName)) {
    ScoreDistribution d = FromTable(*table);
    if (!d.empty()) return d;
  }
  if (const PercentCurve* curve = ScoreToRank::CurveOf(levelName)) return FromCurve(*curve);
  return {};
}

ScoreDistribution ScoreDistribution::ForLevel(std::string_view levelName, int score) {
  const ScoreDistribution plain = ForLevel(levelName);
  if (plain.empty()) return plain;
  bool cutLow = false;
  bool cutHigh = false;
  ScoreDistribution d;
  if (plain.source_ == Source::Table) {
    // Reach gets the end scores, not axisHigh_, which lies one unit past the last score. For a
    // table from 10 to 30 the stretch is 10: a score of 35 extends the axis to 35, while 45 leaves
    // it at 30 and sets cutHigh.
    const double end = Reach(plain.lowScore_, plain.highScore_, score, cutLow, cutHigh);
    const int at = static_cast<int>(std::clamp(end, -2.0e9, 2.0e9));
    // TableOf can be dereferenced here because the source is Table only after it returned a table
    // for this name; the same holds for CurveOf below.
    d = TableOver(*ScoreToRank::TableOf(levelName), std::min(plain.lowScore_, at),
                  std::max(plain.highScore_, at), kMaxBins);
  } else {
    const double end = Reach(plain.axisLow_, plain.axisHigh_, score, cutLow, cutHigh);
    d = CurveOver(*ScoreToRank::CurveOf(levelName), std::min(plain.axisLow_, end),
                  std::max(plain.axisHigh_, end), kCurveSamples);
  }
  if (d.empty()) return plain;
  // CurveOver takes the start of the stretched axis as the lowest data score, so the unstretched
  // value is put back.
  d.dataLowScore_ = plain.dataLowScore_;
  d.cutLow_ = cutLow;
  d.cutHigh_ = cutHigh;
  return d;
}

double ScoreDistribution::Reach(double low, double high, double score, bool& cutLow,
                                bool& cutHigh) {
  // At least one score of stretch, so a table of one score can show its neighbour.
  const double stretch = std::max(1.0, (high - low) * kMaxStretch);
  // The comparisons are strict, so a score exactly at the limit is still shown. A table holding
  // just the score 7 stretches to 8 but is cut for 9.
  cutLow = score < low - stretch;
  cutHigh = score > high + stretch;
  if (cutLow) return low;
  if (cutHigh) return high;
  return score;
}

double ScoreDistribution::Place(int score) const {
  if (empty()) return 0.0;
  // For a table from 10 to 30 the axis runs from 10 to 31: 10 sits at 0.5/21 and 30 at 20.5/21,
  // and scores beyond stop at those same places. A curve has offset 0, so its ends map to 0 and 1.
  const double s =
      std::clamp(score + scoreOffset_, axisLow_ + scoreOffset_, axisHigh_ - scoreOffset_);
  return std::clamp((s - axisLow_) / (axisHigh_ - axisLow_), 0.0, 1.0);
}

float ScoreDistribution::Fraction(int score) const {
  return static_cast<float>(Place(score));
}

int ScoreDistribution::IndexOf(int score) const {
  const auto n = static_cast<int>(heights_.size());
  if (empty() || n == 0) return 0;
  const double f = Place(score);
  // Samples stand on the ends of n - 1 intervals, so the nearest is taken; bins fill n intervals,
  // so the one containing f is taken. At 0.5, 48 samples give index 24 and 20 bins give 10.
  const double at = source_ == Source::Curve ? std::round(f * (n - 1)) : std::floor(f * n);
  return std::clamp(static_cast<int>(at), 0, n - 1);
}

float ScoreDistribution::HeightAt(float fraction) const {
  const auto n = static_cast<int>(heights_.size());
  if (n == 0 || std::isnan(fraction)) return 0.0f;
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  // At fraction 1 the product equals n, one past the last bin, hence the limit of n - 1.
  if (source_ == Source::Table)
    return heights_[static_cast<std::size_t>(std::min(static_cast<int>(f * n), n - 1))];
  if (n == 1) return heights_[0];
  const float at = f * static_cast<float>(n - 1);
  // Stopping at n - 2 keeps the right neighbour in range: at fraction 1, t becomes 1 and the
  // result is the last sample.
  const int i = std::min(static_cast<int>(at), n - 2);
  const float t = at - static_cast<float>(i);
  return heights_[static_cast<std::size_t>(i)] * (1.0f - t) +
         heights_[static_cast<std::size_t>(i) + 1] * t;
}
