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
  // The same, on an axis that shows where the score falls: a score beyond an end by at
  // most kMaxStretch of the range stretches the axis to it (empty bins, or the curve held
  // at its end); one further off leaves the axis cut at that end (cutLow/cutHigh), so its
  // label reads as open and the marker stands at the end.
  static constexpr double kMaxStretch = 0.5;
  static ScoreDistribution ForLevel(std::string_view levelName, int score);

  Source source() const { return source_; }
  bool empty() const { return source_ == Source::None; }
  // The axis' end scores, for its labels.
  int lowScore() const { return lowScore_; }
  int highScore() const { return highScore_; }
  // The lowest score of the table or curve itself, which a stretched axis starts below.
  int dataLowScore() const { return dataLowScore_; }
  // Whether the axis stops short of a score beyond this end.
  bool cutLow() const { return cutLow_; }
  bool cutHigh() const { return cutHigh_; }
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
  // FromTable and FromCurve over an axis from low to high (which holds every key).
  static ScoreDistribution TableOver(const std::map<int, int>& table, int low, int high,
                                     int maxBins);
  static ScoreDistribution CurveOver(const PercentCurve& curve, double low, double high,
                                     int samples);
  // Where the axis must reach to show the score: the score itself when it lies within the
  // stretch of [low, high], else the end it lies beyond, which is then cut.
  static double Reach(double low, double high, double score, bool& cutLow, bool& cutHigh);

  Source source_ = Source::None;
  int lowScore_ = 0;
  int highScore_ = 0;
  int dataLowScore_ = 0;
  bool cutLow_ = false;
  bool cutHigh_ = false;
  // Axis in score units: [axisLow_, axisHigh_].
  double axisLow_ = 0.0;
  double axisHigh_ = 0.0;
  // A table's scores cover one unit each, so its score sits half a unit in.
  double scoreOffset_ = 0.0;
  std::vector<float> heights_;
};
