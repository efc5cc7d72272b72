/*
 * Feeds small tab-separated score tables to the ranking code and checks the percentiles, level
 * names, fallbacks and display values it derives from them, then the curve used for levels without
 * a table. The tables are static and Init only adds to them, so a level keeps the counts it was
 * first given. Tests that touch the shared curves or random streams set them up themselves.
 */
#include "core/score_to_rank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/percent_curve.h"
#include "save/log_capture.h"
#include "services/expand.h"

namespace {

// Every test uses level names of its own: the tables are never cleared.
TEST(ScoreToRank, PercentilesCountThePeopleBelow) {
  // The counts are 4, 6 and 5 + 5 = 10, 20 people in all. A score ranks above everyone below it
  // plus half of those who share it: 20 gives (4 + 3) / 20 = 0.35, 25 gives 10 / 20 = 0.5, and 31
  // passes all 20.
  ScoreToRank::Init("header\nT1得分/10\t4\nT1得分/20\t6\nT1得分/30\t5\t5\n");
  struct Case {
    int score;
    float percent;
  };
  const std::vector<Case> cases = {{20, 0.35f}, {25, 0.5f}, {10, 0.1f}, {5, 0.0f},
                                   {31, 1.0f},  {0, 0.0f},  {30, 0.75f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ScoreToRank::GetPercent("T1", c.score), c.percent) << c.score;
}

TEST(ScoreToRank, HalfOfAnOddCountIsRoundedDown) {
  ScoreToRank::Init("h\nT2得分/1\t5\nT2得分/2\t5\n");
  EXPECT_FLOAT_EQ(ScoreToRank::GetPercent("T2", 1), 0.2f);  // 2 of 10, not 2.5
  // All 5 below plus 2 of the 5 at this score: 7 / 10.
  EXPECT_FLOAT_EQ(ScoreToRank::GetPercent("T2", 2), 0.7f);
}

TEST(ScoreToRank, TheTextFormat) {
  ScoreToRank::Init(
      "T3得分/999\t999\n"                         // the header is skipped whatever it holds
      "T3得分/100\t3\t4\r\n"                      // counts after the score add up
      "T4得分/100\n"                              // a score alone counts 0 people
      "T3得分/100\t50\n"                          // a score the level holds is skipped
      "T3 no mark/200\t9\n"                       // no "得分": ignored
      "T3得分\n"                                  // no second piece
      "T3得分/abc\tdef\n"                         // no number
      "T3得分/ 200 \tx\t+2\t-1\t3.5\t+-4\t- 4\n"  // white space and one sign; 3.5 is no integer
      "得分T5得分/7\t1\n");                       // every "得分" is removed from the name
  const auto& t3 = ScoreToRank::rankDataDict.at("T3");
  // For 200 only "+2" and "-1" are read as counts, which sum to 1; the malformed pieces are passed
  // over without dropping the row.
  EXPECT_EQ(t3, (std::map<int, int>{{100, 7}, {200, 1}}));
  EXPECT_EQ(ScoreToRank::rankDataDict.at("T4"), (std::map<int, int>{{100, 0}}));
  EXPECT_EQ(ScoreToRank::rankDataDict.at("T5"), (std::map<int, int>{{7, 1}}));
  EXPECT_FALSE(ScoreToRank::rankDataDict.count("T3 no mark"));

  // A second read (a game restart) changes nothing.
  ScoreToRank::Init("h\nT3得分/100\t1000\n");
  EXPECT_EQ(ScoreToRank::rankDataDict.at("T3").at(100), 7);
}

TEST(ScoreToRank, AKeyboardRunIsRankedOnItsLevelsKeyboardTableWhenThereIsOne) {
  ScoreToRank::Init("关卡得分/分数\t人数\n键测甲得分/1\t4\n键测甲键盘得分/1\t4\n键测乙得分/1\t4\n");
  // The keyboard table is found by adding 键盘 to the level's name.
  EXPECT_EQ(ScoreToRank::RankName("键测甲", RunInput::Keyboard), "键测甲键盘");
  EXPECT_EQ(ScoreToRank::RankName("键测甲", RunInput::Pointer), "键测甲");
  // Without a keyboard table a keyboard run keeps the level's own.
  EXPECT_EQ(ScoreToRank::RankName("键测乙", RunInput::Keyboard), "键测乙");
  EXPECT_EQ(ScoreToRank::RankName("无表", RunInput::Keyboard), "无表");
}

TEST(ScoreToRank, LevelsWithoutATableUseTheirCurveOrAHalf) {
  LogCapture log;
  // A straight line from 0 to 1 over 100 points, so a score of 50 lands on 0.5. The missing table
  // is still logged as an error.
  ScoreToRank::percentDic["CurveLevel"] = PercentCurve::FromPoints({{0, 0}, {100, 1}});
  EXPECT_NEAR(ScoreToRank::GetPercent("CurveLevel", 50), 0.5f, 1e-5f);
  EXPECT_TRUE(log.HasError("没有关卡：CurveLevel"));
  EXPECT_FLOAT_EQ(ScoreToRank::GetPercent("Nowhere", 50), 0.5f);
  EXPECT_TRUE(log.HasError("没有关卡：Nowhere"));
  EXPECT_TRUE(log.HasInfo("未配置分数Nowhere"));
  // The curves are static too, so this one is taken out again for later tests.
  ScoreToRank::percentDic.clear();
}

TEST(ScoreToRank, ShapingSpreadsAwayFromTheMiddle) {
  EXPECT_FLOAT_EQ(ScoreToRank::ShapePercent(0.5f), 0.5f);
  // The values 0 and 0.5 stay fixed, while 0.25 and 0.75 are both raised.
  EXPECT_FLOAT_EQ(ScoreToRank::ShapePercent(0.25f), 0.34375f);
  EXPECT_NEAR(ScoreToRank::ShapePercent(0.75f), 0.889f, 1e-3f);
  EXPECT_FLOAT_EQ(ScoreToRank::ShapePercent(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(ScoreToRank::GetHeightcore(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(ScoreToRank::GetLowScore(0.5f), 0.5f);
}

TEST(ScoreToRank, AboveTheCapEveryScoreShowsTheSameValueAndStreamsRestartAt100) {
  ScoreToRank::Init("h\nCapA得分/10\t1\nCapB得分/3\t9\n");
  Expand::SetRandomSeed(7);
  // Each score is above its table's top entry, so both levels take the capped path.
  float a = ScoreToRank::GetDisplayPercent("CapA", 11);
  float b = ScoreToRank::GetDisplayPercent("CapB", 50);
  // Both stream states are copied here because the checks below reseed and draw again.
  auto seededAfterCap = Expand::staticRandomState;
  auto trueAfterCap = Expand::trueRandomState;
  EXPECT_EQ(a, b);
  EXPECT_GE(a, 0.97f);
  EXPECT_LE(a, 0.99f);

  // Replays the capped path: seed 100 and a single draw from 0 to 0.02 must give the same jitter
  // and leave the seeded stream in the same state.
  Expand::SetRandomSeed(100);
  float jitter = Expand::GetRandom(0.0f, 0.02f, true);
  EXPECT_EQ(seededAfterCap, Expand::staticRandomState);
  EXPECT_FLOAT_EQ(a, 0.97f + jitter);
  // The other stream must stand exactly where seed 100 puts it, with nothing drawn from it yet.
  zv::Random::InitState(100);
  EXPECT_EQ(trueAfterCap, zv::Random::GetState());
}

TEST(PercentCurve, PassesThroughItsKeysStaysMonotoneAndHoldsItsEnds) {
  PercentCurve c = PercentCurve::FromPoints({{0, 0}, {10, 0.1f}, {20, 0.9f}, {30, 1}});
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(10), 0.1f);
  EXPECT_FLOAT_EQ(c.Evaluate(20), 0.9f);
  EXPECT_FLOAT_EQ(c.Evaluate(99), 1);
  // Starts below the lowest value, so the first sample passes; after that no quarter step may
  // fall.
  float last = -1;
  for (float x = 0; x <= 30; x += 0.25f) {
    float v = c.Evaluate(x);
    EXPECT_GE(v, last) << x;
    last = v;
  }
  // The second key has no tangents and is still accepted.
  auto keyed = PercentCurve::FromJson(nlohmann::ordered_json::parse(
      R"([{"time":0,"value":0,"inTangent":0,"outTangent":0},{"time":1,"value":1}])"));
  ASSERT_TRUE(keyed);
  EXPECT_FLOAT_EQ(keyed->Evaluate(0.5f), 0.5f);
  // A time that is not a number, a tangent given as text and an empty list each yield no curve.
  for (const char* bad : {R"([["a", 1]])", R"([{"time":0,"value":0,"inTangent":"steep"}])", "[]"})
    EXPECT_FALSE(PercentCurve::FromJson(nlohmann::ordered_json::parse(bad))) << bad;
}

}  // namespace
