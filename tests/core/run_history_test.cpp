#include "core/run_history.h"

#include <cmath>
#include <regex>

#include "core/level_system.h"
#include "core/score_to_rank.h"
#include "core_test_env.h"
#include "save/log_capture.h"

namespace coretest {
namespace {

using Json = SaveManager::JsonData;

class RunHistoryTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UseMemorySave();
    // Scores of the tests stay below the top of the table, where the shown percentile is
    // drawn at random.
    ScoreToRank::Init(
        "关卡得分/分数\t人数\n动态视力得分/0\t5\n动态视力得分/5\t10\n"
        "动态视力得分/10\t10\n动态视力得分/20\t10\n");
  }
  // The store read again from what the back-end holds, as after a restart.
  void Restart() { UseMemorySave(); }

  static RunRecord Run(int score, std::string date = "2026-12-24 20:15:00", double seconds = 31.5) {
    RunRecord run;
    run.levelName = "动态视力";
    run.score = score;
    run.percent = 40;
    run.date = std::move(date);
    run.seconds = seconds;
    return run;
  }
  static std::vector<int> Scores(const std::vector<RunRecord>& runs) {
    std::vector<int> scores;
    for (const RunRecord& run : runs) scores.push_back(run.score);
    return scores;
  }
  // Stores an entry of the history file as an older build or a damaged disk left it.
  void StoreEntry(const Json& entry) { SaveManager::SaveValue("History", "动态视力", entry); }
};

TEST_F(RunHistoryTest, RunsAreKeptAcrossARestartWithEveryMember) {
  ASSERT_TRUE(RunHistory::Append(Run(5, "2026-12-24 20:15:00", 31.5)));
  ASSERT_TRUE(RunHistory::Append(Run(12, "2026-12-25 09:02:41", 48.0)));
  Restart();
  const std::vector<RunRecord> runs = RunHistory::Load("动态视力");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].levelName, "动态视力");
  EXPECT_EQ(runs[0].score, 5);
  EXPECT_EQ(runs[0].percent, 40);
  EXPECT_EQ(runs[0].date, "2026-12-24 20:15:00");
  EXPECT_DOUBLE_EQ(runs[0].seconds, 31.5);
  EXPECT_EQ(runs[1].score, 12);
  EXPECT_EQ(runs[1].date, "2026-12-25 09:02:41");
  // Each level has its own list; the progress file is not touched.
  EXPECT_TRUE(RunHistory::Load("色彩感知").empty());
  EXPECT_FALSE(SaveManager::HasFile("Level"));
  // The entry is a JSON list of run objects, members in this order.
  const std::optional<Json> stored = SaveManager::Load("History", "动态视力");
  ASSERT_TRUE(stored && stored->is_array());
  EXPECT_EQ(
      (*stored)[0].dump(),
      R"({"levelName":"动态视力","score":5,"percent":40,"date":"2026-12-24 20:15:00","seconds":31.5})");
}

TEST_F(RunHistoryTest, OnlyTheLastFiftyRunsAreKept) {
  for (int score = 0; score < 53; ++score) ASSERT_TRUE(RunHistory::Append(Run(score)));
  Restart();
  const std::vector<int> scores = Scores(RunHistory::Load("动态视力"));
  ASSERT_EQ(scores.size(), RunHistory::kMaxRuns);
  EXPECT_EQ(scores.front(), 3);
  EXPECT_EQ(scores.back(), 52);
  // A longer list from elsewhere is cut to its newest fifty as well.
  Json longer = Json::array();
  for (int score = 0; score < 60; ++score) longer.push_back(Run(score));
  StoreEntry(longer);
  EXPECT_EQ(Scores(RunHistory::Load("动态视力")).front(), 10);
}

TEST_F(RunHistoryTest, AMissingFileIsAnEmptyHistoryWithoutAnError) {
  LogCapture log;
  EXPECT_TRUE(RunHistory::Load("动态视力").empty());
  EXPECT_FALSE(log.HasAnyError());
  // An entry cleared to null is no history either.
  StoreEntry(nullptr);
  EXPECT_TRUE(RunHistory::Load("动态视力").empty());
  EXPECT_FALSE(log.HasAnyError());
}

// The newest copy of the file spoilt in several ways: each falls back to the copy before it.
TEST_F(RunHistoryTest, ADamagedNewestCopyFallsBackToTheOlderOne) {
  struct Case {
    const char* name;
    std::string newest;
  };
  const std::vector<Case> cases = {
      {"text cut short", R"({"动态视力":[{"score":5},{"sco)"},
      {"entry not a list", R"({"动态视力":{"score":9},"TimeStamp_Irreplaceable":9e15})"},
      {"no usable run", R"({"动态视力":[{"score":"x"},7],"TimeStamp_Irreplaceable":9e15})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storage_.clear();
    UseMemorySave();
    ASSERT_TRUE(RunHistory::Append(Run(5)));   // History_First
    ASSERT_TRUE(RunHistory::Append(Run(12)));  // History_Second, the newest
    ASSERT_TRUE(storage_.count("History_Second"));
    storage_["History_Second"] = c.newest;
    Restart();
    LogCapture log;
    EXPECT_EQ(Scores(RunHistory::Load("动态视力")), std::vector<int>{5});
    // The next run goes on from the recovered list.
    ASSERT_TRUE(RunHistory::Append(Run(7)));
    EXPECT_EQ(Scores(RunHistory::Load("动态视力")), (std::vector<int>{5, 7}));
  }
}

TEST_F(RunHistoryTest, AnOlderOrDamagedEntryIsReadAsFarAsItGoes) {
  Json entry = Json::array();
  entry.push_back(Run(5));
  entry.push_back(Json::parse(R"({"score":7})"));                  // an older build: only the score
  entry.push_back(Json::parse(R"({"score":"many","date":"x"})"));  // no usable score: skipped
  entry.push_back(42);                                             // not a run: skipped
  entry.push_back(R"({"score":9,"seconds":-3,"percent":400})");    // a run as JSON text
  StoreEntry(entry);
  LogCapture log;
  const std::vector<RunRecord> runs = RunHistory::Load("动态视力");
  ASSERT_EQ(Scores(runs), (std::vector<int>{5, 7, 9}));
  // What is missing or out of range takes a neutral value; the percentile is worked out again.
  EXPECT_EQ(runs[1].levelName, "动态视力");
  EXPECT_EQ(runs[1].date, "");
  EXPECT_EQ(runs[1].seconds, 0.0);
  const int percent7 =
      static_cast<int>(std::trunc(ScoreToRank::GetDisplayPercent("动态视力", 7) * 100.0f));
  EXPECT_EQ(runs[1].percent, percent7);
  EXPECT_EQ(runs[2].seconds, 0.0);
  EXPECT_GE(runs[2].percent, 0);
  EXPECT_LE(runs[2].percent, 100);
  // One error line says what was left out.
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.HasError("动态视力的历史记录有2条无法读取，2条缺项已补上"));

  // An entry that is no list at all, in its only copy, is an empty history.
  for (const Json& bad : {Json(17), Json("text"), Json::object({{"score", 3}})}) {
    StoreEntry(bad);
    EXPECT_TRUE(RunHistory::Load("动态视力").empty()) << bad.dump();
  }
}

TEST_F(RunHistoryTest, AFinishedLevelAddsItsRunBesideTheProgress) {
  LevelSystem catalogue;
  catalogue.Init(R"([{"levelName": "动态视力", "levelPrefabPath": "d.prefab"}])");
  LevelItem* item = catalogue.GetItemByName("动态视力");
  item->LevelEnd(true, 12);
  item->LevelEnd(true, 4);
  // A run that is not passed keeps no score, in the progress or here.
  item->LevelEnd(false, 30);
  Restart();
  const std::vector<RunRecord> runs = RunHistory::Load("动态视力");
  ASSERT_EQ(Scores(runs), (std::vector<int>{12, 4}));
  const int percent =
      static_cast<int>(std::trunc(ScoreToRank::GetDisplayPercent("动态视力", 12) * 100.0f));
  EXPECT_EQ(runs[0].percent, percent);
  EXPECT_TRUE(std::regex_match(runs[0].date, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
      << runs[0].date;
  // Without a live level there is no run length to measure.
  EXPECT_EQ(runs[0].seconds, 0.0);
  const std::optional<Json> progress = SaveManager::Load("Level", "动态视力");
  ASSERT_TRUE(progress);
  EXPECT_EQ(*progress, Json(R"({"score":12,"isPass":true,"playCount":3})"));
}

TEST_F(RunHistoryTest, AKeyboardRunIsKeptAsOneAndRankedOnTheKeyboardTable) {
  // The touch table puts 12 at the top; the keyboard table puts it in the middle.
  ScoreToRank::Init(
      "关卡得分/分数\t人数\n动态视力键盘得分/6\t10\n动态视力键盘得分/12\t10\n"
      "动态视力键盘得分/18\t10\n");
  const RunRecord keyed = RunHistory::MakeRecord("动态视力", 12, 10.0, RunInput::Keyboard);
  EXPECT_EQ(keyed.percent,
            ScoreToRank::WholePercent(ScoreToRank::GetDisplayPercent("动态视力键盘", 12)));
  EXPECT_NE(keyed.percent, RunHistory::MakeRecord("动态视力", 12, 10.0).percent);
  ASSERT_TRUE(RunHistory::Append(keyed));
  ASSERT_TRUE(RunHistory::Append(Run(5)));
  // Older builds wrote no input; a value this build does not know reads as a touch run.
  Json entry = *SaveManager::Load("History", "动态视力");
  entry.push_back(Json::parse(R"({"score":7,"percent":-1,"input":"joystick"})"));
  StoreEntry(entry);
  Restart();
  const std::vector<RunRecord> runs = RunHistory::Load("动态视力");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].input, RunInput::Keyboard);
  EXPECT_EQ(runs[0].percent, keyed.percent);
  EXPECT_EQ(runs[1].input, RunInput::Pointer);
  EXPECT_EQ(runs[2].input, RunInput::Pointer);
  // Only a keyboard run carries the member, so touch runs are stored as before.
  const Json stored = *SaveManager::Load("History", "动态视力");
  EXPECT_EQ(stored[0].value("input", ""), "keyboard");
  EXPECT_FALSE(stored[1].contains("input"));
}

TEST_F(RunHistoryTest, DatesAreWrittenAsLocalCalendarText) {
  const auto at = [](std::int64_t unixSeconds) {
    return DateTime{DateTime::kUnixEpochTicks + unixSeconds * DateTime::kTicksPerSecond};
  };
  EXPECT_EQ(RunHistory::DateText(at(0)), "1970-01-01 00:00:00");
  EXPECT_EQ(RunHistory::DateText(at(1709251198)), "2024-02-29 23:59:58");
}

TEST_F(RunHistoryTest, TheSummaryMarksTheFirstRunToReachTheBest) {
  const RunHistorySummary none = RunHistorySummary::Of({});
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.bestIndex, -1);
  const RunHistorySummary summary = RunHistorySummary::Of({Run(5), Run(12), Run(3), Run(12)});
  EXPECT_EQ(summary.count, 4);
  EXPECT_EQ(summary.bestIndex, 1);
  EXPECT_EQ(summary.firstScore, 5);
  EXPECT_EQ(summary.bestScore, 12);
}

}  // namespace
}  // namespace coretest
