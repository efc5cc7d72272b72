/*
 * Feeds extreme numbers through saved records, percentile curves, score tables and format widths,
 * and checks that each result stays within its bounds. The fixture gives the catalogue tests a
 * memory store and empties the shared ranking tables after each test. The width test needs neither
 * and stands alone.
 */
#include <climits>
#include <string>
#include <vector>

#include "core/level_system.h"
#include "core/score2_percent.h"
#include "core/score_to_rank.h"
#include "core_test_env.h"
#include "services/composite_format.h"

namespace coretest {
namespace {

// Numbers in files are anyone's to edit: what the game computes from them stays in range.
class NumberClampsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UseMemorySave();
  }
  void TearDown() override {
    // Both tables are static and outlive the test, so curves left under "L" would reach later
    // tests.
    ScoreToRank::percentDic.clear();
    ScoreToRank::rankDataDict.clear();
    CoreTest::TearDown();
  }
};

constexpr const char* kTwoLevels = R"([{"levelName": "A"}, {"levelName": "B"}])";

TEST_F(NumberClampsTest, TotalsAndPlayCountsSaturate) {
  struct Case {
    const char* name;
    int scoreA, scoreB;
    int total;
  };
  const Case cases[] = {
      {"both at the top", INT_MAX, INT_MAX, INT_MAX},
      {"both at the bottom", INT_MIN, INT_MIN, INT_MIN},
      {"opposite ends", INT_MAX, INT_MIN, -1},
      {"ordinary", 40, 2, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A's play count starts at INT_MAX, so the LevelEnd below would overflow a plain increment.
    // That run is not passed, so it must leave the total alone.
    SaveManager::SaveObject("Level", "A", LevelSaveData{c.scoreA, true, INT_MAX});
    SaveManager::SaveObject("Level", "B", LevelSaveData{c.scoreB, true, 1});
    LevelSystem catalogue;
    catalogue.Init(kTwoLevels);
    EXPECT_EQ(catalogue.totleLevelScore, c.total);
    LevelItem* a = catalogue.GetItemByName("A");
    a->LevelEnd(false, 0);
    EXPECT_EQ(a->saveData.playCount, INT_MAX);
    EXPECT_EQ(catalogue.totleLevelScore, c.total);
  }
}

TEST_F(NumberClampsTest, PercentilesStayWithinZeroAndOne) {
  struct Case {
    const char* name;
    const char* curves;
    int score;
    float low, high;
  };
  // Equal bounds demand an exact clamped result, 1 for the huge curve and 0 for the negative one.
  // The steep tangents only have to stay in range.
  const Case cases[] = {
      {"huge values", R"([{"name":"L","curve":[[0,0],[10,1e30]]}])", 10, 1.0f, 1.0f},
      {"negative values", R"([{"name":"L","curve":[[0,-5],[10,-1]]}])", 5, 0.0f, 0.0f},
      {"overshooting slopes",
       R"([{"name":"L","curve":[{"time":0,"value":0,"outTangent":100},{"time":10,"value":1,"inTangent":100}]}])",
       3, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Score2Percent> curves = Score2Percent::Parse(c.curves);
    ASSERT_EQ(curves.size(), 1u);
    // Replaces the curve of the previous case under the same key.
    ScoreToRank::percentDic.insert_or_assign("L", curves[0].curve);
    const float p = ScoreToRank::GetPercent("L", c.score);
    EXPECT_GE(p, c.low);
    EXPECT_LE(p, c.high);
  }
  // Beyond what a float holds the curve is unreadable, not a wrapped number.
  EXPECT_TRUE(Score2Percent::Parse(R"([{"name":"L","curve":[[0,0],[10,1e39]]}])").empty());
  // A float ends near 3.4e38, so 1e39 does not fit, whether as a value above or as a time here.
  EXPECT_TRUE(Score2Percent::Parse(R"([{"name":"L","curve":[[0,0],[-1e39,1]]}])").empty());
}

TEST_F(NumberClampsTest, NegativeHeadCountsInScoreTablesStillGiveAShareInRange) {
  // The head counts add up to -100 + 4 + 100 = 4, so a plain running share after the first row
  // would be -100 / 4 = -25.
  ScoreToRank::Init("header\nL得分/10\t-100\nL得分/20\t4\t1\nL得分/30\t100\n");
  for (int score : {15, 20, 25}) {
    SCOPED_TRACE(score);
    const float p = ScoreToRank::GetPercent("L", score);
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 1.0f);
  }
}

TEST(CompositeFormatWidth, WidthsAreHeldToAThousandCharacters) {
  zv::Log::SetQuiet(true);
  const std::vector<std::string> args = {"ab"};
  struct Case {
    const char* format;
    std::size_t size;
  };
  // The lowest int has no positive counterpart in an int, and the twenty-digit widths do not fit
  // in 64 bits. A width of 1000 is exactly at the limit, and -5 pads "ab" with three spaces.
  const Case cases[] = {
      {"{0,-2147483648}", 1000},
      {"{0,2147483647}", 1000},
      {"{0,1000000000}", 1000},
      {"{0,99999999999999999999}", 1000},
      {"{0,-99999999999999999999}", 1000},
      {"{0,1000}", 1000},
      {"{0,-5}", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string out = CompositeFormat(c.format, args);
    EXPECT_EQ(out.size(), c.size);
    EXPECT_NE(out.find("ab"), std::string::npos);
  }
  zv::Log::SetQuiet(false);
}

}  // namespace
}  // namespace coretest
