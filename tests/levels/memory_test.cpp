/*
 * Plays a memory level in which numbered tiles are shown briefly, blanked and then tapped in
 * ascending order. A test waits for input to open, reads from resoult the indices of the tiles
 * still to be tapped, and clicks them through their buttons. A right tap takes the front entry
 * away, while a wrong one costs a life and ends the trial; waiting for the next trial then leads
 * on through the steps. The remaining tests send unplayable values through two separate repairs,
 * one in the parser and one where a trial is drawn.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level_fixture.h"
#include "levels/memory/level_object_memory.h"
#include "levels/memory/memory_config.h"
#include "services/expand.h"

namespace {

using Level = LevelObject_Memory;

constexpr const char* kLevelName = "瞬间记忆";

// The argument order differs from the struct's: Step(4, 1, 0.5f) becomes {4, 0.5f, 1}, with the
// show time in the middle.
MemoryNumberConfig Step(int numberCount, int loopCount = 1, float showTime = 0.5f) {
  return {numberCount, showTime, loopCount};
}

class MemoryTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    zv::Random::InitState(9u);
    // There are two generators, the engine's and the one behind Expand; both get a fixed seed so
    // that a run can be repeated.
    Expand::SetRandomSeed2TrueRandom(9);
  }

  Level* MakeLevel(std::vector<MemoryNumberConfig> configs, int lifeMax = 3,
                   const std::function<void(Level&)>& adjust = {}) {
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.configs = std::move(configs);
      lo.lifeMax = lifeMax;
      lo.timeLimit = 0.0f;
      if (adjust) adjust(lo);
    });
    EXPECT_TRUE(level);
    return level;
  }

  // Runs until the numbers are hidden and taps count.
  bool InputOpen(Level* level) {
    return driver_.RunUntil([level] { return !level->isShowing; }, 30.0);
  }
  // Runs until the next trial shows its numbers.
  bool NextTrialShown(Level* level) {
    // Two waits are needed. After a win resoult is empty during the pause, so the first wait holds
    // until new tiles are drawn. After a loss old entries may remain and let the first wait pass
    // at once; the second still holds, because the tile that was due keeps its number hidden until
    // the next trial shows.
    return driver_.RunUntil([level] { return level->isShowing && !level->resoult.empty(); },
                            30.0) &&
           driver_.RunUntil(
               [level] {
                 return !level->resoult.empty() &&
                        level->numbers[static_cast<std::size_t>(level->resoult.front())]
                            .text->node()
                            ->activeSelf();
               },
               30.0);
  }

  // Taps as the player does: through the tile's button.
  static void Tap(Level* level, int index) {
    level->numbers[static_cast<std::size_t>(index)].button->Click();
  }
  static int Shown(const Level* level) {
    int shown = 0;
    for (const MemoryNumberObject& tile : level->numbers) shown += tile.go->activeSelf() ? 1 : 0;
    return shown;
  }
  // A tile of the trial that is not the one expected next.
  static int OutOfOrder(const Level* level) { return level->resoult.back(); }
  // Gives -1 when each tile is in use. Callers must check for that first, because Tap casts the
  // index to an unsigned size.
  static int HiddenTile(const Level* level) {
    for (const MemoryNumberObject& tile : level->numbers)
      if (!tile.go->activeSelf()) return tile.index;
    return -1;
  }

  int PlayCount() const { return Item(kLevelName).saveData.playCount; }
};

TEST_F(MemoryTest, ShippedTuningAndTemplateRegister) {
  const MemoryTuning tuning = LoadMemoryTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_EQ(tuning.lifeMax, 3);
  EXPECT_EQ(tuning.timeLimit, 0.0f);
  ASSERT_FALSE(tuning.configs.empty());
  // A step with more numbers than tiles or colours would be cut down when its trial is drawn, so
  // the shipped steps must fit both.
  for (const MemoryNumberConfig& step : tuning.configs) {
    EXPECT_LE(step.numberCount, tuning.columns * tuning.rows);
    EXPECT_LE(step.numberCount, static_cast<int>(tuning.colors.size()));
  }
  // Each trial is one number longer than the one before.
  for (std::size_t i = 0; i < tuning.configs.size(); ++i) {
    EXPECT_EQ(tuning.configs[i].numberCount, 3 + static_cast<int>(i));
    EXPECT_EQ(tuning.configs[i].loopCount, 1);
  }

  // The base class's MakeLevel is called directly, because the fixture's own would replace the
  // shipped steps, lives and clock that are under test here.
  auto* level = LevelTest::MakeLevel<Level>(kLevelName);
  ASSERT_TRUE(level);
  EXPECT_TRUE(errors_.empty()) << FirstError();
  ASSERT_EQ(level->numbers.size(), static_cast<std::size_t>(tuning.columns * tuning.rows));
  for (const MemoryNumberObject& tile : level->numbers) {
    ASSERT_TRUE(tile.go && tile.text && tile.button && tile.image);
    // A tile's index is its place among the children of numberParent. The entries of resoult are
    // the same kind of index, which is why they can address numbers directly.
    EXPECT_EQ(tile.go.get(), level->numberParent->child(static_cast<std::size_t>(tile.index)));
  }
  EXPECT_TRUE(level->isShowing);
  EXPECT_EQ(Shown(level), 3);
  ASSERT_EQ(level->resoult.size(), 3u);
  for (int b = 0; b < 3; ++b) {
    // Position b in resoult carries the number b + 1 and colour b, so the first tile to tap shows
    // 1 in the first colour.
    const MemoryNumberObject& tile = level->numbers[static_cast<std::size_t>(level->resoult[b])];
    EXPECT_EQ(tile.text->text(), std::to_string(b + 1));
    EXPECT_EQ(tile.image->color(), level->colors[static_cast<std::size_t>(b)]);
  }

  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/Memory.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/瞬间记忆.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
}

TEST_F(MemoryTest, NumbersHideAfterTheShowTimeAndTapsBeforeThemAreIgnored) {
  Level* level = MakeLevel({Step(4, 1, 0.5f)});
  ASSERT_TRUE(level);
  // A copy, because right taps shrink resoult while the test still needs the full order.
  const std::vector<int> order = level->resoult;
  Tap(level, order[0]);
  EXPECT_EQ(level->resoult, order);
  const double started = driver_.gameTime();
  ASSERT_TRUE(InputOpen(level));
  EXPECT_NEAR(driver_.gameTime() - started, 0.5, 2.0 / 60.0);
  for (int index : order) {
    const MemoryNumberObject& tile = level->numbers[static_cast<std::size_t>(index)];
    // The trial's tiles stay up once the numbers hide, but blank and white, so neither number nor
    // colour gives the order away.
    EXPECT_TRUE(tile.go->activeSelf());
    EXPECT_FALSE(tile.text->node()->activeSelf());
    EXPECT_EQ(tile.image->color(), zv::Color::White());
  }
  // Tiles outside the trial are hidden and take no tap.
  const int hidden = HiddenTile(level);
  ASSERT_GE(hidden, 0);
  Tap(level, hidden);
  EXPECT_EQ(level->life, 3.0f);
  EXPECT_EQ(level->resoult, order);
}

TEST_F(MemoryTest, ASolvedSequenceScoresOnceAndRightTilesTakeNoSecondTap) {
  Level* level = MakeLevel({Step(3), Step(4)});
  ASSERT_TRUE(level);
  ASSERT_TRUE(InputOpen(level));
  const std::vector<int> order = level->resoult;
  Tap(level, order[0]);
  const MemoryNumberObject& first = level->numbers[static_cast<std::size_t>(order[0])];
  EXPECT_TRUE(first.text->node()->activeSelf());
  EXPECT_EQ(first.image->color(), first.oldColor);
  // Again on the tile just found: its button is off, nothing happens.
  Tap(level, order[0]);
  EXPECT_EQ(level->life, 3.0f);
  EXPECT_EQ(level->resoult.size(), 2u);
  Tap(level, order[1]);
  // The point is for the finished sequence and not for each tile: two right taps out of three
  // leave the score at 0.
  EXPECT_EQ(level->score, 0);
  Tap(level, order[2]);
  EXPECT_EQ(level->score, 1);
  EXPECT_TRUE(level->resoult.empty());
  // The 1 s pause before the next trial takes no taps.
  EXPECT_TRUE(level->isShowing);
  Tap(level, order[1]);
  EXPECT_EQ(level->life, 3.0f);
  ASSERT_TRUE(NextTrialShown(level));
  EXPECT_EQ(level->configIndex, 1);
  EXPECT_EQ(Shown(level), 4);
}

TEST_F(MemoryTest, FourRightThenOneWrongScoresNothingAndCostsALife) {
  Level* level = MakeLevel({Step(6), Step(3)});
  ASSERT_TRUE(level);
  ASSERT_TRUE(InputOpen(level));
  const std::vector<int> order = level->resoult;
  for (int k = 0; k < 4; ++k) Tap(level, order[static_cast<std::size_t>(k)]);
  EXPECT_EQ(level->score, 0);
  // After four right taps order[4] is due, so this tap skips a number.
  Tap(level, order[5]);
  EXPECT_EQ(level->score, 0);
  EXPECT_EQ(level->life, 2.0f);
  const MemoryNumberObject& wrong = level->numbers[static_cast<std::size_t>(order[5])];
  EXPECT_EQ(wrong.image->color(), (zv::Color{1.0f, 0.2f, 0.2f, 1.0f}));
  EXPECT_TRUE(wrong.text->node()->activeSelf());
  // The tile that was due stays white and blank.
  const MemoryNumberObject& due = level->numbers[static_cast<std::size_t>(order[4])];
  EXPECT_FALSE(due.text->node()->activeSelf());
  EXPECT_EQ(due.image->color(), zv::Color::White());
  // Taps during the 2 s pause are ignored.
  Tap(level, order[4]);
  EXPECT_EQ(level->life, 2.0f);
  const double started = driver_.gameTime();
  ASSERT_TRUE(NextTrialShown(level));
  EXPECT_NEAR(driver_.gameTime() - started, 2.0, 3.0 / 60.0);
  // The lost trial counted towards its step.
  EXPECT_EQ(level->configIndex, 1);
  EXPECT_EQ(Shown(level), 3);
}

TEST_F(MemoryTest, StepsLastTheirLoopCountWonOrLostAndTheLastRepeats) {
  Level* level = MakeLevel({Step(2, 2), Step(3, 1), Step(4, 2)}, 50);
  ASSERT_TRUE(level);
  // The first step lasts two trials and the second one; the last goes on past its loop count of 2.
  const int expected[] = {2, 2, 3, 4, 4, 4, 4};
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    ASSERT_TRUE(InputOpen(level));
    EXPECT_EQ(static_cast<int>(level->resoult.size()), expected[k]) << "trial " << k;
    // Lose every other trial.
    if (k % 2 == 0)
      Tap(level, OutOfOrder(level));
    else
      for (int index : std::vector<int>(level->resoult)) Tap(level, index);
    ASSERT_TRUE(NextTrialShown(level));
  }
  EXPECT_EQ(level->score, 3);
  // Trials 0, 2, 4 and 6 are lost, which takes 50 lives down to 46, and the other three give the
  // score. So many lives keep the level from ending early.
  EXPECT_EQ(level->life, 46.0f);
}

TEST_F(MemoryTest, TheLastLifeEndsTheLevelAndFreezesTheTrial) {
  Level* level = MakeLevel({Step(3)}, 1);
  ASSERT_TRUE(level);
  ASSERT_TRUE(InputOpen(level));
  // With three entries left the last one is not due, so the tap is wrong. With a single entry,
  // front and back would be the same tile and the tap would count as right.
  Tap(level, OutOfOrder(level));
  EXPECT_TRUE(level->done);
  EXPECT_EQ(PlayCount(), 1);
  // 200 frames are more than 3 s, longer than the 2 s pause after a lost trial, so a second record
  // would have had time to appear.
  driver_.RunFrames(200);
  EXPECT_EQ(PlayCount(), 1);
  EXPECT_EQ(level->configIndex, 0);
}

// Authored values a trial cannot be played with, mended as the trial is drawn.
struct RunCase {
  const char* name;
  int numberCount;
  // 0 leaves the level's colours alone; another value resizes the list to that length.
  int colors;
  int shown;
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

class MemoryRunRepairTest : public MemoryTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(MemoryRunRepairTest, IsLoggedAndTheTrialCanEnd) {
  const RunCase& c = GetParam();
  // These values go straight into the level, past the parser's repairs, so the drawing of the
  // trial has to limit them: 40 numbers come down to 12, and 6 numbers with 4 colours to 4.
  Level* level = MakeLevel({Step(c.numberCount)}, 3, [&c](Level& lo) {
    if (c.colors > 0) lo.colors.resize(static_cast<std::size_t>(c.colors));
  });
  ASSERT_TRUE(level);
  EXPECT_FALSE(errors_.empty());
  EXPECT_EQ(Shown(level), c.shown);
  ASSERT_TRUE(InputOpen(level));
  // The loop runs over a copy, since right taps remove entries from resoult and would upset a loop
  // over the list itself.
  for (int index : std::vector<int>(level->resoult)) Tap(level, index);
  EXPECT_EQ(level->score, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryRunRepairTest,
                         ::testing::Values(RunCase{"NoNumbers", 0, 0, 1},
                                           RunCase{"MoreThanTheTiles", 40, 0, 12},
                                           RunCase{"MoreThanTheColours", 6, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TuningCase {
  const char* name;
  const char* text;
  const char* field;
  std::function<bool(const MemoryTuning&)> mended;
};

void PrintTo(const TuningCase& c, std::ostream* os) {
  *os << c.name;
}

class MemoryTuningTest : public MemoryTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(MemoryTuningTest, RepairsAndNamesTheFileAndField) {
  const TuningCase& c = GetParam();
  const MemoryTuning tuning = ParseMemoryTuning(c.text);
  EXPECT_TRUE(c.mended(tuning));
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_[0].find(kMemoryTuningPath), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find(c.field), std::string::npos) << errors_[0];
}

// The number count is limited by the tiles and by the colours, with 1 as the floor: a 2 by 2 grid
// with six colours turns 6 into 4, and two colours turn 5 into 2. An entry that is no colour is
// dropped and the rest kept, while an empty colour list is replaced by one of at least three.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryTuningTest,
    ::testing::Values(
        TuningCase{"NoSteps", R"({"colors": ["#112233"], "configs": []})", "configs",
                   [](const MemoryTuning& t) { return t.configs.size() == 1; }},
        TuningCase{"NoNumbers", R"({"colors": ["#112233"], "configs": [{"numberCount": 0}]})",
                   "configs[0].numberCount",
                   [](const MemoryTuning& t) { return t.configs[0].numberCount == 1; }},
        TuningCase{"MoreNumbersThanColours",
                   R"({"colors": ["#112233", "#445566"], "configs": [{"numberCount": 5}]})",
                   "configs[0].numberCount",
                   [](const MemoryTuning& t) { return t.configs[0].numberCount == 2; }},
        TuningCase{"MoreNumbersThanTiles",
                   R"({"columns": 2, "rows": 2, "colors": ["#111111", "#222222", "#333333",
                      "#444444", "#555555", "#666666"], "configs": [{"numberCount": 6}]})",
                   "configs[0].numberCount",
                   [](const MemoryTuning& t) { return t.configs[0].numberCount == 4; }},
        TuningCase{"NotAColour",
                   R"({"colors": ["red", "#112233"], "configs": [{"numberCount": 1}]})",
                   "colors[0]", [](const MemoryTuning& t) { return t.colors.size() == 1; }},
        TuningCase{"NoColours", R"({"colors": [], "configs": [{}]})", "colors",
                   [](const MemoryTuning& t) { return t.colors.size() >= 3; }},
        TuningCase{
            "NeitherClockNorLives",
            R"({"timeLimit": 0, "lifeMax": 0, "colors": ["#112233"], "configs": [{"numberCount": 1}]})",
            "lifeMax", [](const MemoryTuning& t) { return t.lifeMax == 3; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
