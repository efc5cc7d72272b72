#include "core/score_distribution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>

#include "core/score_to_rank.h"
#include "engine/core/log.h"

namespace {

using Source = ScoreDistribution::Source;

// ---- a score table as bins ----

TEST(ScoreDistributionTable, ASmallRangeGetsOneBinPerScoreOverTheFullest) {
  // Nobody scored 4: its bin stays empty between its neighbours.
  const ScoreDistribution d = ScoreDistribution::FromTable({{1, 2}, {2, 4}, {3, 8}, {5, 4}});
  ASSERT_EQ(d.source(), Source::Table);
  EXPECT_EQ(d.lowScore(), 1);
  EXPECT_EQ(d.highScore(), 5);
  const std::vector<float> expected{0.25f, 0.5f, 1.0f, 0.0f, 0.5f};
  EXPECT_EQ(d.heights(), expected);
}

struct MarkerCase {
  int score;
  float fraction;
  int index;
};

class ScoreDistributionMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(ScoreDistributionMarker, SitsInTheScoresBinAndClampsToTheEnds) {
  // Scores 0..99, one person each, and ten more at 50: twenty bins of five scores.
  std::map<int, int> table;
  for (int s = 0; s < 100; ++s) table[s] = s == 50 ? 11 : 1;
  const ScoreDistribution d = ScoreDistribution::FromTable(table);
  ASSERT_EQ(d.heights().size(), 20u);
  EXPECT_FLOAT_EQ(d.heights()[10], 1.0f);
  EXPECT_FLOAT_EQ(d.heights()[0], 5.0f / 15.0f);
  EXPECT_NEAR(d.Fraction(GetParam().score), GetParam().fraction, 1e-6f);
  EXPECT_EQ(d.IndexOf(GetParam().score), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreDistributionMarker,
    ::testing::Values(MarkerCase{0, 0.005f, 0},    // the lowest score
                      MarkerCase{-40, 0.005f, 0},  // below it: the first bin
                      MarkerCase{4, 0.045f, 0}, MarkerCase{5, 0.055f, 1},
                      MarkerCase{50, 0.505f, 10}, MarkerCase{99, 0.995f, 19},
                      MarkerCase{100, 0.995f, 19},  // above the highest: the last bin
                      MarkerCase{INT_MAX, 0.995f, 19}, MarkerCase{INT_MIN, 0.005f, 0}));

TEST(ScoreDistributionTable, UnevenBinsSpreadTheScoresEvenlyWhereTheirMarkersFall) {
  // 41 scores over 20 bins: two or three scores a bin, each in the bin its marker is in.
  std::map<int, int> table;
  for (int s = 0; s <= 40; ++s) table[s] = 1;
  const ScoreDistribution d = ScoreDistribution::FromTable(table);
  ASSERT_EQ(d.heights().size(), 20u);
  for (float h : d.heights()) EXPECT_TRUE(h == 1.0f || std::abs(h - 2.0f / 3.0f) < 1e-6f) << h;
  for (int s = 0; s <= 40; ++s)
    EXPECT_EQ(d.IndexOf(s), static_cast<int>(d.Fraction(s) * 20.0f)) << s;
}

TEST(ScoreDistributionTable, OddTablesShowWhatTheyCanOrNothing) {
  EXPECT_TRUE(ScoreDistribution::FromTable({}).empty());
  EXPECT_TRUE(ScoreDistribution::FromTable({{3, 0}, {7, 0}}).empty());
  // A negative head count adds nobody; the others still show.
  const ScoreDistribution negative = ScoreDistribution::FromTable({{1, -50}, {2, 4}});
  ASSERT_EQ(negative.source(), Source::Table);
  EXPECT_EQ(negative.heights(), (std::vector<float>{0.0f, 1.0f}));
  // One score: one full bin with its marker in the middle.
  const ScoreDistribution single = ScoreDistribution::FromTable({{42, 3}});
  ASSERT_EQ(single.heights().size(), 1u);
  EXPECT_FLOAT_EQ(single.Fraction(42), 0.5f);
  EXPECT_FLOAT_EQ(single.Fraction(-1), 0.5f);
  // The whole int range neither overflows nor leaves the axis.
  const ScoreDistribution wide = ScoreDistribution::FromTable({{INT_MIN, 1}, {INT_MAX, 1}});
  ASSERT_EQ(wide.heights().size(), 20u);
  EXPECT_FLOAT_EQ(wide.heights().front(), 1.0f);
  EXPECT_FLOAT_EQ(wide.heights().back(), 1.0f);
  EXPECT_EQ(wide.IndexOf(INT_MAX), 19);
  EXPECT_EQ(wide.IndexOf(0), 10);
}

// ---- a percentile curve ----

TEST(ScoreDistributionCurve, SamplesTheCurveFromItsFirstKeyToItsLast) {
  const ScoreDistribution d =
      ScoreDistribution::FromCurve(PercentCurve::FromPoints({{10, 0.0f}, {20, 0.5f}, {30, 1.0f}}));
  ASSERT_EQ(d.source(), Source::Curve);
  EXPECT_EQ(d.lowScore(), 10);
  EXPECT_EQ(d.highScore(), 30);
  ASSERT_EQ(d.heights().size(), static_cast<std::size_t>(ScoreDistribution::kCurveSamples));
  EXPECT_FLOAT_EQ(d.heights().front(), 0.0f);
  EXPECT_FLOAT_EQ(d.heights().back(), 1.0f);
  for (std::size_t i = 1; i < d.heights().size(); ++i)
    EXPECT_GE(d.heights()[i], d.heights()[i - 1]);
  EXPECT_FLOAT_EQ(d.Fraction(20), 0.5f);
  EXPECT_NEAR(d.HeightAt(0.5f), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(d.Fraction(0), 0.0f);
  EXPECT_FLOAT_EQ(d.Fraction(500), 1.0f);
  EXPECT_EQ(d.IndexOf(500), ScoreDistribution::kCurveSamples - 1);
  EXPECT_EQ(d.IndexOf(-500), 0);
}

TEST(ScoreDistributionCurve, ACurveWithoutRangeOrHeightShowsNothing) {
  EXPECT_TRUE(ScoreDistribution::FromCurve(PercentCurve()).empty());
  EXPECT_TRUE(ScoreDistribution::FromCurve(PercentCurve::FromPoints({{5, 0.5f}})).empty());
  EXPECT_TRUE(
      ScoreDistribution::FromCurve(PercentCurve::FromPoints({{0, 0.0f}, {9, 0.0f}})).empty());
}

// ---- what a level has ----

class ScoreDistributionLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::Log::SetQuiet(true);
    ScoreToRank::Init(
        "header\n分布表得分/1\t3\n分布表得分/2\t5\n空表得分/4\t0\n"
        "宽表得分/10\t4\n宽表得分/30\t8\n宽表得分/50\t4\n");
    ScoreToRank::percentDic["分布曲线"] = PercentCurve::FromPoints({{0, 0.0f}, {50, 1.0f}});
    ScoreToRank::percentDic["空表"] = PercentCurve::FromPoints({{0, 0.0f}, {8, 1.0f}});
  }
  void TearDown() override {
    ScoreToRank::percentDic.clear();
    zv::Log::SetQuiet(false);
  }
};

TEST_F(ScoreDistributionLevel, TakesTheTableThenTheCurveThenNothing) {
  EXPECT_EQ(ScoreDistribution::ForLevel("分布表").source(), Source::Table);
  EXPECT_EQ(ScoreDistribution::ForLevel("分布曲线").source(), Source::Curve);
  EXPECT_EQ(ScoreDistribution::ForLevel("分布曲线").highScore(), 50);
  // A table with nobody in it gives way to the level's curve.
  EXPECT_EQ(ScoreDistribution::ForLevel("空表").source(), Source::Curve);
  EXPECT_TRUE(ScoreDistribution::ForLevel("没有这一关").empty());
}

// A score beyond the table: the axis stretches to it while it is near, is cut beyond that,
// and the marker never leaves the axis.
struct ReachCase {
  const char* level;
  int score;
  int low;
  int high;
  bool cutLow;
  bool cutHigh;
};

class ScoreDistributionReach : public ScoreDistributionLevel,
                               public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ScoreDistributionReach, TheAxisShowsTheScoreOrSaysItIsCut) {
  const ReachCase& c = GetParam();
  const ScoreDistribution d = ScoreDistribution::ForLevel(c.level, c.score);
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.lowScore(), c.low);
  EXPECT_EQ(d.highScore(), c.high);
  EXPECT_EQ(d.cutLow(), c.cutLow);
  EXPECT_EQ(d.cutHigh(), c.cutHigh);
  const float f = d.Fraction(c.score);
  EXPECT_GE(f, 0.0f);
  EXPECT_LE(f, 1.0f);
  if (!c.cutLow && !c.cutHigh) {
    // On the axis the score's own place, not an end it is pressed against.
    const ScoreDistribution plain = ScoreDistribution::ForLevel(c.level);
    EXPECT_EQ(d.IndexOf(c.score) == d.IndexOf(c.low), c.score <= plain.lowScore());
  }
  // The people in the table are all still shown: the fullest bin stays at full height.
  EXPECT_FLOAT_EQ(*std::max_element(d.heights().begin(), d.heights().end()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreDistributionReach,
    ::testing::Values(ReachCase{"宽表", 30, 10, 50, false, false},    // within the table
                      ReachCase{"宽表", 70, 10, 70, false, false},    // near: stretched
                      ReachCase{"宽表", 71, 10, 50, false, true},     // far: cut
                      ReachCase{"宽表", 100000, 10, 50, false, true},  //
                      ReachCase{"宽表", 0, 0, 50, false, false},      // near below
                      ReachCase{"宽表", -20, 10, 50, true, false},    // far below
                      ReachCase{"分布表", 3, 1, 3, false, false},     // one score of stretch
                      ReachCase{"分布曲线", 70, 0, 70, false, false},  // a curve stretches too
                      ReachCase{"分布曲线", 90, 0, 50, false, true}));

}  // namespace
