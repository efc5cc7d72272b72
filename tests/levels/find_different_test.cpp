/*
 * Plays the level headlessly from its catalogue template and checks its puzzles, scoring,
 * penalties, step order and the mending of bad settings. The fixture seeds the random generators,
 * builds a level with the steps a test asks for and records the verdicts it raises. Tests tap cell
 * buttons or call Click directly, then compare the marker sets of both panels with the expected
 * step. The tuning tests build no level: they parse JSON text and look for the repair messages in
 * the captured log.
 */
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "level_fixture.h"
#include "levels/find_different/find_different_config.h"
#include "levels/find_different/level_object_find_different.h"
#include "services/expand.h"

namespace {

using Level = LevelObject_FindDifferent;

constexpr const char* kLevelName = "差异感知";

class FindDifferentTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Seed(5);
  }

  static void Seed(int seed) {
    zv::Random::InitState(static_cast<std::uint32_t>(seed));
    Expand::SetRandomSeed2TrueRandom(seed);
  }

  // Spot the difference from its registered template with these steps and this clock;
  // adjust may change the template further before the level starts.
  Level* MakeLevel(std::vector<FindDifferentConfig> configs, float timeLimit = 60.0f,
                   const std::function<void(Level&)>& adjust = {}) {
    // The callback runs before the level enters the scene and before Init, so steps and clock are
    // in place when the first puzzle is drawn. It is called at once, so capturing locals by
    // reference works.
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.configs = std::move(configs);
      lo.timeLimit = timeLimit;
      if (adjust) adjust(lo);
    });
    EXPECT_TRUE(level);
    // The expectation above does not stop the function, so a failed build must be skipped here.
    // The handler is added after Init and therefore records only verdicts on later taps.
    if (level)
      level->OnJudged.Add([this](int index, bool right) { judged_.push_back({index, right}); });
    return level;
  }

  static std::set<int> Marked(const std::vector<FindDifferentObject>& cells) {
    std::set<int> marked;
    for (const FindDifferentObject& cell : cells)
      if (cell.marked()) marked.insert(cell.index);
    return marked;
  }

  // Checks the puzzle on screen: the same cells marked on both sides but the one at
  // resoult, which is marked on exactly one side; count cells in all.
  static void ExpectPuzzle(const Level* level, int count) {
    const std::set<int> left = Marked(level->leftList);
    const std::set<int> right = Marked(level->rightList);
    std::set<int> both;
    std::set<int> either = left;
    either.insert(right.begin(), right.end());
    for (int i : left)
      if (right.count(i)) both.insert(i);
    // With 5 markers, 5 cells are marked somewhere and 4 of them on both sides; the one left over
    // must be resoult. With 1 marker the shared set is empty.
    EXPECT_EQ(static_cast<int>(either.size()), count);
    EXPECT_EQ(static_cast<int>(both.size()), count - 1);
    EXPECT_EQ(either.count(level->resoult), 1u);
    EXPECT_EQ(both.count(level->resoult), 0u);
  }

  // Taps as the player does: the button of the cell in the left or right panel.
  static void Tap(Level* level, bool leftPanel, int index) {
    // The index is used unchecked: a -1 from MarkedOnBoth or Unmarked would turn into a huge
    // subscript, so a caller has to know that such a cell exists.
    const auto& list = leftPanel ? level->leftList : level->rightList;
    list[static_cast<std::size_t>(index)].go->GetComponent<zv::Button>()->Click();
  }

  // The odd cell is marked on exactly one side, so no marker on the left means it is on the right.
  static bool LeftLacksMarker(const Level* level) {
    return !level->leftList[static_cast<std::size_t>(level->resoult)].marked();
  }

  // A cell marked on both sides, or -1 when the puzzle has none.
  static int MarkedOnBoth(const Level* level) {
    // Looking at the left panel is enough, because in a valid puzzle a marked cell other than
    // resoult is marked on the right too.
    for (int i = 0; i < level->CellCount(); ++i)
      if (i != level->resoult && level->leftList[static_cast<std::size_t>(i)].marked()) return i;
    return -1;
  }
  static int Unmarked(const Level* level) {
    for (int i = 0; i < level->CellCount(); ++i)
      if (!level->leftList[static_cast<std::size_t>(i)].marked() &&
          !level->rightList[static_cast<std::size_t>(i)].marked())
        return i;
    return -1;
  }

  int PlayCount() const { return Item(kLevelName).saveData.playCount; }

  std::vector<std::pair<int, bool>> judged_;
};

TEST_F(FindDifferentTest, TemplateHasTwoEqualPanelsAndRegisters) {
  const FindDifferentTuning tuning = LoadFindDifferentTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_EQ(tuning.timeLimit, 60.0f);
  EXPECT_EQ(tuning.lifeMax, 0);
  ASSERT_FALSE(tuning.configs.empty());

  auto* level = LevelTest::MakeLevel<Level>(kLevelName);
  ASSERT_TRUE(level);
  EXPECT_TRUE(errors_.empty()) << FirstError();
  const std::size_t cells = static_cast<std::size_t>(tuning.columns * tuning.rows);
  ASSERT_EQ(level->leftList.size(), cells);
  ASSERT_EQ(level->rightList.size(), cells);
  // Tests tap by list position and compare by index, which only works when list order, child order
  // and index agree.
  for (std::size_t i = 0; i < cells; ++i) {
    EXPECT_EQ(level->leftList[i].index, static_cast<int>(i));
    EXPECT_EQ(level->leftList[i].point.get(), level->left->child(i)->child(0));
    EXPECT_EQ(level->rightList[i].go.get(), level->right->child(i));
  }
  for (const FindDifferentConfig& step : tuning.configs) {
    EXPECT_GE(step.pointCount, 1);
    EXPECT_LE(step.pointCount, static_cast<int>(cells));
  }
  ExpectPuzzle(level, tuning.configs[0].pointCount);

  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/FindDifferent.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/差异感知.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
}

// Puzzles as a step draws them, over many seeds.
struct PuzzleCase {
  const char* name;
  int pointCount;
};

// GoogleTest finds this by argument type and prints the case by name instead of dumping its bytes.
void PrintTo(const PuzzleCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDifferentPuzzleTest : public FindDifferentTest,
                                public ::testing::WithParamInterface<PuzzleCase> {};

TEST_P(FindDifferentPuzzleTest, OneCellDiffersAndEitherSideLacksItAsOften) {
  const PuzzleCase& c = GetParam();
  Level* level = MakeLevel({{c.pointCount, 1}}, 0.0f);
  ASSERT_TRUE(level);
  int leftLacks = 0;
  constexpr int kPuzzles = 200;
  // No frame is run in this loop, so the next puzzle must be ready as soon as Click returns. The
  // single step repeats after its one puzzle, which keeps the marker count the same throughout.
  for (int k = 0; k < kPuzzles; ++k) {
    ExpectPuzzle(level, c.pointCount);
    // ExpectPuzzle only records failures. Leaving at the first bad puzzle avoids repeating the
    // same message up to 200 times.
    if (testing::Test::HasFailure()) return;
    leftLacks += LeftLacksMarker(level) ? 1 : 0;
    level->Click(level->resoult);
  }
  // Of 200 puzzles the left side must lack the marker in 81 to 119, a band around half that leaves
  // room for chance but not for a fixed side.
  EXPECT_GT(leftLacks, kPuzzles * 2 / 5);
  EXPECT_LT(leftLacks, kPuzzles * 3 / 5);
  EXPECT_TRUE(errors_.empty()) << FirstError();
}

INSTANTIATE_TEST_SUITE_P(Cases, FindDifferentPuzzleTest,
                         ::testing::Values(PuzzleCase{"OneMarker", 1},
                                           PuzzleCase{"SeveralMarkers", 7},
                                           PuzzleCase{"EveryCell", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindDifferentTest, TheRightCellScoresInEitherPanelWhicheverSideLacksIt) {
  Level* level = MakeLevel({{5, 1}});
  ASSERT_TRUE(level);
  // Both panels tapped while the marker is missing on each side at least once.
  std::set<std::pair<bool, bool>> seen;
  // Even passes tap the left panel, odd ones the right. The loop stops once all four pairings of
  // tapped panel and lacking side have come up, or gives up after 40 taps.
  for (int k = 0; k < 40 && seen.size() < 4; ++k) {
    const bool tapLeft = k % 2 == 0;
    seen.insert({tapLeft, LeftLacksMarker(level)});
    const int before = level->score;
    Tap(level, tapLeft, level->resoult);
    EXPECT_EQ(level->score, before + 3);
  }
  EXPECT_EQ(seen.size(), 4u);
  // No frames ran, so a change here could only come from a tap: right taps must leave the clock
  // alone.
  EXPECT_FLOAT_EQ(level->time, 60.0f);
  for (const auto& [index, right] : judged_) EXPECT_TRUE(right) << index;
}

// Wrong taps of either kind, with the time left before them.
struct WrongCase {
  const char* name;
  bool markedOnBoth;
  float timeBefore;
  float timeAfter;
};

void PrintTo(const WrongCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDifferentWrongTest : public FindDifferentTest,
                               public ::testing::WithParamInterface<WrongCase> {};

TEST_P(FindDifferentWrongTest, CostsFiveSecondsAndBringsANewPuzzle) {
  const WrongCase& c = GetParam();
  // The steps differ in marker count, so the 9 markers checked later prove that the second step
  // was drawn.
  Level* level = MakeLevel({{6, 1}, {9, 1}});
  ASSERT_TRUE(level);
  level->time = c.timeBefore;
  const int cell = c.markedOnBoth ? MarkedOnBoth(level) : Unmarked(level);
  ASSERT_GE(cell, 0);
  Tap(level, false, cell);
  EXPECT_FLOAT_EQ(level->time, c.timeAfter);
  EXPECT_EQ(level->score, 0);
  ASSERT_EQ(judged_.size(), 1u);
  EXPECT_EQ(judged_[0], (std::pair<int, bool>{cell, false}));
  // Judged and followed by the next step's puzzle, as a right tap is.
  EXPECT_EQ(level->configIndex, 1);
  ExpectPuzzle(level, 9);
  // Even at zero the tap itself does not end the run; the empty clock takes effect on the next
  // frame, which is why one is run before the last two checks.
  EXPECT_FALSE(level->done);
  driver_.RunFrames(1);
  EXPECT_EQ(level->done, c.timeAfter == 0.0f);
  EXPECT_EQ(PlayCount(), c.timeAfter == 0.0f ? 1 : 0);
}

// 40 less the penalty of 5 gives 35 for both kinds of wrong cell; 3 less 5 is held at 0 rather
// than going negative.
INSTANTIATE_TEST_SUITE_P(Cases, FindDifferentWrongTest,
                         ::testing::Values(WrongCase{"UnmarkedCell", false, 40.0f, 35.0f},
                                           WrongCase{"CellMarkedOnBothSides", true, 40.0f, 35.0f},
                                           WrongCase{"PenaltyBeyondTheClock", false, 3.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindDifferentTest, StepsLastTheirLoopCountAndTheLastOneRepeats) {
  Level* level = MakeLevel({{2, 2}, {4, 1}, {6, 3}}, 0.0f);
  ASSERT_TRUE(level);
  // Two puzzles with 2 markers, one with 4, three with 6, then two more with 6 because the last
  // step goes on. Of the eight taps the steps use up 2 + 1 + 3 = 6, which leaves configIndex at 3,
  // one past the last step, and loopTime at 2.
  const int expected[] = {2, 2, 4, 6, 6, 6, 6, 6};
  for (int count : expected) {
    ExpectPuzzle(level, count);
    // Right and wrong taps advance alike.
    level->Click(judged_.size() % 2 == 0 ? level->resoult : Unmarked(level));
  }
  EXPECT_EQ(level->configIndex, 3);
  EXPECT_EQ(level->loopTime, 2);
}

TEST_F(FindDifferentTest, AfterTheEndTapsChangeNothing) {
  Level* level = MakeLevel({{3, 1}});
  ASSERT_TRUE(level);
  level->OnDone();
  // Kept from before the taps, so that a redrawn puzzle can be noticed. Both the right cell and a
  // wrong one are tapped, since either could still be judged.
  const int odd = level->resoult;
  Tap(level, true, odd);
  Tap(level, true, Unmarked(level));
  EXPECT_EQ(level->score, 0);
  EXPECT_EQ(level->resoult, odd);
  EXPECT_TRUE(judged_.empty());
}

// Authored values the level cannot play as written, mended where the level runs.
struct RunCase {
  const char* name;
  std::vector<FindDifferentConfig> configs;
  // Cells moved out of the right panel, from its end.
  int rightCellsRemoved;
  int markers;
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDifferentRunRepairTest : public FindDifferentTest,
                                   public ::testing::WithParamInterface<RunCase> {};

TEST_P(FindDifferentRunRepairTest, IsLoggedAndStaysPlayable) {
  const RunCase& c = GetParam();
  // Moves the last right-hand cell under the level's own node, once for each cell to remove. The
  // child count shrinks with each move, so the last child is looked up afresh.
  Level* level = MakeLevel(c.configs, 60.0f, [&c](Level& lo) {
    for (int k = 0; k < c.rightCellsRemoved; ++k)
      lo.right->child(lo.right->childCount() - 1)->SetParent(lo.node());
  });
  ASSERT_TRUE(level);
  EXPECT_FALSE(errors_.empty());
  // The shorter panel sets the playable size: with 8 of 30 cells gone, 22 remain, and a step
  // asking for 24 markers is cut to 22.
  EXPECT_EQ(level->CellCount(), 30 - c.rightCellsRemoved);
  ExpectPuzzle(level, c.markers);
  EXPECT_LT(level->resoult, level->CellCount());
  Tap(level, false, level->resoult);
  EXPECT_EQ(level->score, 3);
}

// Without steps the level falls back to a default step, 0 markers are raised to 1, and 45 are cut
// to the 30 cells there are.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindDifferentRunRepairTest,
    ::testing::Values(RunCase{"NoSteps", {}, 0, FindDifferentConfig{}.pointCount},
                      RunCase{"NoMarkers", {{0, 1}}, 0, 1},
                      RunCase{"MoreMarkersThanCells", {{45, 1}}, 0, 30},
                      RunCase{"PanelsOfDifferentSizes", {{24, 1}}, 8, 22}),
    [](const auto& info) { return std::string(info.param.name); });

// Tuning files the level could not play as written.
struct TuningCase {
  const char* name;
  const char* text;
  const char* field;
  std::function<bool(const FindDifferentTuning&)> mended;
};

void PrintTo(const TuningCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDifferentTuningTest : public FindDifferentTest,
                                public ::testing::WithParamInterface<TuningCase> {};

TEST_P(FindDifferentTuningTest, RepairsAndNamesTheFileAndField) {
  const TuningCase& c = GetParam();
  // Repairs are reported through the log, which the fixture collects into errors_. Only the first
  // message is checked, so a case's text should break just one setting.
  const FindDifferentTuning tuning = ParseFindDifferentTuning(c.text);
  EXPECT_TRUE(c.mended(tuning));
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_[0].find(kFindDifferentTuningPath), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find(c.field), std::string::npos) << errors_[0];
}

// The marker limit follows the board in the same text: 4 columns by 4 rows hold 16, so 20 becomes
// 16. An empty step list becomes one step.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindDifferentTuningTest,
    ::testing::Values(
        TuningCase{"NoSteps", R"({"configs": []})", "configs",
                   [](const FindDifferentTuning& t) { return t.configs.size() == 1; }},
        TuningCase{"NoMarkers", R"({"configs": [{"pointCount": 0}]})", "configs[0].pointCount",
                   [](const FindDifferentTuning& t) { return t.configs[0].pointCount == 1; }},
        TuningCase{"MoreMarkersThanCells",
                   R"({"columns": 4, "rows": 4, "configs": [{"pointCount": 20}]})",
                   "configs[0].pointCount",
                   [](const FindDifferentTuning& t) { return t.configs[0].pointCount == 16; }},
        TuningCase{"NoPuzzlesPerStep", R"({"configs": [{"loopCount": 0}]})", "configs[0].loopCount",
                   [](const FindDifferentTuning& t) { return t.configs[0].loopCount == 1; }},
        TuningCase{
            "TooManyColumns", R"({"columns": 12, "configs": [{}]})", "columns",
            [](const FindDifferentTuning& t) { return t.columns == kFindDifferentMaxColumns; }},
        TuningCase{"NoClock", R"({"timeLimit": 0, "configs": [{}]})", "timeLimit",
                   [](const FindDifferentTuning& t) { return t.timeLimit == 60.0f; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
