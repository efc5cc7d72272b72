#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "core/percent_curve.h"

// Where scores fall along one axis, from what a level's percentile comes from: the
// measured score table drawn as a histogram, or, for a level without one, its authored
// percentile curve sampled from its first key to its last. No drawing; the result panel
// draws it.
class ScoreDistribution {
 public:
  enum class Source { None, Table, Curve };
  static constexpr int kMaxBins = 20;
  static constexpr int kCurveSamples = 48;

  // One bin per score while the range is small, else maxBins even bins over
  // [lowest, highest + 1); heights are people per bin over the fullest bin. A table with
  // nobody in it shows nothing.
  static ScoreDistribution FromTable(const std::map<int, int>& table, int maxBins = kMaxBins);
  // The curve's value (a share of people, 0..1) at evenly spaced scores; a curve whose keys
  // span no range, or that is 0 everywhere, shows nothing.
  static ScoreDistribution FromCurve(const PercentCurve& curve, int samples = kCurveSamples);
  // The level's score table when it has people in it, else its curve, else nothing.
  static ScoreDistribution ForLevel(std::string_view levelName);

  Source source() const { return source_; }
  bool empty() const { return source_ == Source::None; }
  // The axis' end scores, for its labels.
  int lowScore() const { return lowScore_; }
  int highScore() const { return highScore_; }
  // Table: bin heights; curve: the samples from the left end to the right. All in 0..1.
  const std::vector<float>& heights() const { return heights_; }

  // Where a score sits along the axis, 0 at the left end and 1 at the right. Scores
  // outside the axis stay at its ends; a table's score sits in the middle of its own unit.
  float Fraction(int score) const;
  // The bin (table) or the nearest sample (curve) of a score, clamped like Fraction.
  int IndexOf(int score) const;
  // The height at a fraction of the axis: the bin there, or between two samples of a curve.
  float HeightAt(float fraction) const;

 private:
  double Place(int score) const;

  Source source_ = Source::None;
  int lowScore_ = 0;
  int highScore_ = 0;
  // Axis in score units: [axisLow_, axisHigh_].
  double axisLow_ = 0.0;
  double axisHigh_ = 0.0;
  // A table's scores cover one unit each, so its score sits half a unit in.
  double scoreOffset_ = 0.0;
  std::vector<float> heights_;
};
