/*
 * Checks the colour matrix level, where one tile of a square grid differs in colour and tapping it
 * leads to the next grid. ColorMatrixTest builds levels from a list of steps and a clock, and taps
 * them through the tile buttons or OnClick. The tests then read the grid, score, clock and tile
 * colours from the level's public fields. Random draws are seeded before a level is built, since
 * the odd tile, base colour and offset are drawn. Further suites cover single grids in detail and
 * the repair of faulty tuning text.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "level_fixture.h"
#include "levels/color_matrix/color_matrix_config.h"
#include "levels/color_matrix/level_object_color_matrix.h"
#include "services/expand.h"

namespace {

using Level = LevelObject_ColorMatrix;

constexpr const char* kLevelName = "色彩感知";
// One unit of colorDelta in channel terms: a colorDelta of 40 shifts a channel by 40 / 256 =
// 0.15625.
constexpr float kChannelStep = 1.0f / 256.0f;

class ColorMatrixTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Seed(11);
  }

  // Reseeds both generators with one number. A test that wants another grid calls it again before
  // MakeLevel, which overrides the seed from SetUp.
  static void Seed(int seed) {
    zv::Random::InitState(static_cast<std::uint32_t>(seed));
    Expand::SetRandomSeed2TrueRandom(seed);
  }

  // Colour matrix from its registered template with these steps and this clock.
  Level* MakeLevel(std::vector<ColorMatrixConfig> steps, float timeLimit = 60.0f) {
    // The steps are moved out of the parameter, so this lambda can fill only one level.
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.config = std::move(steps);
      lo.timeLimit = timeLimit;
    });
    EXPECT_TRUE(level);
    return level;
  }

  static zv::Color TileColor(const Level* level, int index) {
    return level->images[static_cast<std::size_t>(index)]->color();
  }
  // The level owns a fixed set of tiles and deactivates those the current grid does not need, so
  // active nodes give the grid's size.
  static int ShownTiles(const Level* level) {
    int shown = 0;
    for (const auto& image : level->images) shown += image->node()->activeSelf() ? 1 : 0;
    return shown;
  }
  // Gives 0, or 1 when tile 0 is the odd one. Both indices are shown in a grid of 2 x 2 or more.
  static int WrongIndex(const Level* level) { return level->resoult == 0 ? 1 : 0; }
  // Taps as the player does: through the tile's button.
  static void Tap(Level* level, int index) {
    level->bottons[static_cast<std::size_t>(index)]->Click();
  }

  int PlayCount() const { return Item(kLevelName).saveData.playCount; }
};

TEST_F(ColorMatrixTest, TemplateHasTilesForTheLargestShippedGridAndRegisters) {
  const ColorMatrixTuning tuning = LoadColorMatrixTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_EQ(tuning.timeLimit, 60.0f);
  EXPECT_EQ(tuning.lifeMax, 0);
  // Stops here on an empty list, because config[0] is read further down.
  ASSERT_FALSE(tuning.config.empty());
  int largest = 0;
  for (const ColorMatrixConfig& step : tuning.config) largest = std::max(largest, step.count);

  auto* level = LevelTest::MakeLevel<Level>(kLevelName);
  ASSERT_TRUE(level);
  EXPECT_TRUE(errors_.empty()) << FirstError();
  // The template needs a tile for each cell of the largest step; a largest count of 9 would need
  // 81.
  ASSERT_EQ(level->images.size(), static_cast<std::size_t>(largest * largest));
  ASSERT_EQ(level->bottons.size(), level->images.size());
  ASSERT_TRUE(level->layoutGroup);
  EXPECT_EQ(level->defoultColors.size(), tuning.defoultColors.size());
  EXPECT_EQ(level->gridCount, tuning.config[0].count);
  EXPECT_EQ(level->time, 60.0f);

  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/ColorMatrix.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/色彩感知.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
}

// One grid as a step draws it.
struct GridCase {
  const char* name;
  // Initialised in the order count, colorDelta, changeAllChannel.
  ColorMatrixConfig step;
  int seed;
  // Cell side the layout gets for the step's grid.
  float cell;
};

void PrintTo(const GridCase& c, std::ostream* os) {
  *os << c.name;
}

class ColorMatrixGridTest : public ColorMatrixTest,
                            public ::testing::WithParamInterface<GridCase> {};

TEST_P(ColorMatrixGridTest, OnlyTheOddTileDiffersAndInTheChannelsTheStepSays) {
  const GridCase& c = GetParam();
  // Replaces the fixture's seed before the level draws its first grid.
  Seed(c.seed);
  Level* level = MakeLevel({c.step});
  ASSERT_TRUE(level);
  const int n = c.step.count;
  EXPECT_EQ(level->gridCount, n);
  EXPECT_EQ(ShownTiles(level), n * n);
  EXPECT_EQ(level->layoutGroup->cellSize, (zv::Vec2{c.cell, c.cell}));
  EXPECT_EQ(level->layoutGroup->constraintCount, n);
  // These two stop the test on a bad index, since resoult is used below to pick a tile.
  ASSERT_GE(level->resoult, 0);
  ASSERT_LT(level->resoult, n * n);

  const zv::Color base = level->baseColor;
  // The base colour must equal one of the level's own colours exactly.
  bool baseIsAuthored = false;
  for (const zv::Color& color : level->defoultColors) baseIsAuthored |= color == base;
  EXPECT_TRUE(baseIsAuthored);
  for (int i = 0; i < n * n; ++i)
    if (i != level->resoult) {
      EXPECT_EQ(TileColor(level, i), base) << "tile " << i;
    }

  const zv::Color odd = TileColor(level, level->resoult);
  // Signed difference per channel between the odd tile and the rest. It has the full size only if
  // the sum is not clamped to the range 0 to 1.
  const float d[3] = {odd.r - base.r, odd.g - base.g, odd.b - base.b};
  const float size = c.step.colorDelta * kChannelStep;
  int changed = 0;
  for (float channel : d) {
    // An exact test for zero works because adding a zero offset leaves the channel's value
    // unchanged.
    if (channel == 0.0f) continue;
    ++changed;
    EXPECT_NEAR(std::fabs(channel), size, 1e-6f);
    // All changed channels move the same way.
    EXPECT_EQ(std::signbit(channel), std::signbit(d[0] != 0.0f   ? d[0]
                                                  : d[1] != 0.0f ? d[1]
                                                                 : d[2]));
  }
  // A zero colorDelta changes no channel even when changeAllChannel is set, so the odd tile then
  // looks like its neighbours although resoult still names it.
  EXPECT_EQ(changed, c.step.colorDelta == 0.0f ? 0 : c.step.changeAllChannel ? 3 : 1);
  // The offset's alpha is added too; the tile still draws fully opaque.
  EXPECT_EQ(odd.a, 2.0f);
}

// The expected cells fit 800 / count rounded down, less 15: a count of 3 gives 266 - 15 = 251, and
// 9 gives 88 - 15 = 73.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorMatrixGridTest,
    ::testing::Values(GridCase{"AllChannels3", {3, 40.0f, true}, 3, 251.0f},
                      GridCase{"OneChannel4", {4, 24.0f, false}, 4, 185.0f},
                      GridCase{"OneChannel5OtherSeed", {5, 12.0f, false}, 9, 145.0f},
                      GridCase{"Largest9", {9, 10.0f, false}, 5, 73.0f},
                      GridCase{"NoDifference", {2, 0.0f, true}, 6, 385.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorMatrixTest, EachChannelAndBothSignsAreDrawnOverManyGrids) {
  // A single step with changeAllChannel off, so each grid shifts one channel and the last step
  // repeats for as long as the right tile is tapped.
  Level* level = MakeLevel({{4, 32.0f, false}}, 0.0f);
  ASSERT_TRUE(level);
  int channels[3] = {};
  int raised = 0;
  constexpr int kGrids = 300;
  for (int g = 0; g < kGrids; ++g) {
    const float off[3] = {level->offsetColor.r, level->offsetColor.g, level->offsetColor.b};
    for (int k = 0; k < 3; ++k)
      if (off[k] != 0.0f) {
        ++channels[k];
        raised += off[k] > 0.0f ? 1 : 0;
      }
    level->OnClick(level->resoult);
  }
  // An even draw gives about 100 grids per channel, and more than 60 are asked for, which leaves
  // room for chance.
  for (int count : channels) EXPECT_GT(count, kGrids / 5);
  // +1 with a chance of 51 in 100.
  EXPECT_GT(raised, kGrids * 2 / 5);
  // The limits are exclusive: 121 to 179 raised grids pass, with about 153 expected.
  EXPECT_LT(raised, kGrids * 3 / 5);
}

TEST_F(ColorMatrixTest, WrongTapsCostFiveSecondsEachAndLeaveTheGrid) {
  Level* level = MakeLevel({{3, 30.0f, false}, {4, 20.0f, false}}, 12.0f);
  ASSERT_TRUE(level);
  std::vector<float> added;
  level->events.OnTimeAdded.Add([&added](float seconds) { added.push_back(seconds); });
  // Index and colour are kept from before the taps, to show that a wrong tap does not redraw the
  // grid.
  const int odd = level->resoult;
  const zv::Color oddColor = TileColor(level, odd);
  const int wrong = WrongIndex(level);

  Tap(level, wrong);
  // 12 - 5 = 7 seconds left; no frame has run, so the clock has lost nothing else.
  EXPECT_FLOAT_EQ(level->time, 7.0f);
  EXPECT_EQ(level->resoult, odd);
  EXPECT_EQ(TileColor(level, odd), oddColor);
  EXPECT_EQ(level->score, 0);
  EXPECT_EQ(level->configIndex, 0);

  // The clock stops at 0 and the level ends on the next frame, recorded once.
  Tap(level, wrong);
  Tap(level, wrong);
  EXPECT_EQ(level->time, 0.0f);
  // The tap only empties the clock; ending the level is left to the frame that follows.
  EXPECT_FALSE(level->done);
  // The last tap found 2 seconds on the clock, yet the event still reports the full -5 and not the
  // part that was taken off.
  EXPECT_EQ(added, (std::vector<float>{-5.0f, -5.0f, -5.0f}));
  driver_.RunFrames(1);
  EXPECT_TRUE(level->done);
  EXPECT_EQ(PlayCount(), 1);

  // After the end no tap changes anything.
  Tap(level, odd);
  EXPECT_EQ(level->score, 0);
  EXPECT_EQ(level->resoult, odd);
}

TEST_F(ColorMatrixTest, StepsFollowTheScoreAndTheLastOneRepeats) {
  Level* level = MakeLevel({{2, 50.0f, true}, {3, 40.0f, true}, {5, 20.0f, false}});
  ASSERT_TRUE(level);
  // Grid sizes after 0 to 4 right taps; with three steps, index 2 and beyond use the last one.
  const int expected[] = {2, 3, 5, 5, 5};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(level->configIndex, k);
    EXPECT_EQ(level->score, k);
    EXPECT_EQ(level->gridCount, expected[k]) << "after " << k << " right taps";
    EXPECT_EQ(ShownTiles(level), expected[k] * expected[k]);
    Tap(level, level->resoult);
  }
  // The index keeps counting past the end of the list and is not held at 2.
  EXPECT_EQ(level->configIndex, 5);
  // Right taps neither add nor cost time.
  EXPECT_FLOAT_EQ(level->time, 60.0f);
  EXPECT_EQ(PlayCount(), 0);
}

TEST_F(ColorMatrixTest, HiddenTilesCannotBeTapped) {
  Level* level = MakeLevel({{2, 50.0f, true}});
  ASSERT_TRUE(level);
  // Makes sure tile 4 exists, so that the case below is a hidden tile and not an index out of
  // range.
  ASSERT_GT(level->images.size(), 4u);
  EXPECT_FALSE(level->images[4]->node()->activeSelf());
  const int odd = level->resoult;
  // Calls OnClick directly with a hidden tile, an index past the end and a negative one. None may
  // cost 5 seconds, score, or change the grid.
  level->OnClick(4);
  level->OnClick(static_cast<int>(level->images.size()) + 3);
  level->OnClick(-1);
  EXPECT_FLOAT_EQ(level->time, 60.0f);
  EXPECT_EQ(level->score, 0);
  EXPECT_EQ(level->resoult, odd);
}

TEST_F(ColorMatrixTest, AGridLargerThanTheBoardShowsTheLargestThatFits) {
  Level* level = MakeLevel({{30, 20.0f, true}});
  ASSERT_TRUE(level);
  // The largest square the tiles can fill: 81 tiles give 9, while the step asks for 30 x 30 = 900.
  const int fits = static_cast<int>(std::sqrt(static_cast<double>(level->images.size())));
  EXPECT_EQ(level->gridCount, fits);
  EXPECT_LT(level->resoult, fits * fits);
  // The smaller grid is not silent: the level also reports an error, and stays playable.
  EXPECT_FALSE(errors_.empty());
  Tap(level, level->resoult);
  EXPECT_EQ(level->score, 1);
}

// Tuning files the level could not play as written.
struct TuningCase {
  const char* name;
  const char* text;
  // Text the first error has to contain, with the position in the list where there is one, such as
  // config[0].count.
  const char* field;
  std::function<bool(const ColorMatrixTuning&)> mended;
};

void PrintTo(const TuningCase& c, std::ostream* os) {
  *os << c.name;
}

class ColorMatrixTuningTest : public ColorMatrixTest,
                              public ::testing::WithParamInterface<TuningCase> {};

TEST_P(ColorMatrixTuningTest, RepairsAndNamesTheFileAndField) {
  const TuningCase& c = GetParam();
  const ColorMatrixTuning tuning = ParseColorMatrixTuning(c.text);
  EXPECT_TRUE(c.mended(tuning));
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_[0].find(kColorMatrixTuningPath), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find(c.field), std::string::npos) << errors_[0];
  // Whatever was wrong in the text, a repaired tuning must leave the level at least one step and
  // one colour.
  EXPECT_FALSE(tuning.config.empty());
  EXPECT_FALSE(TuningColors(tuning).empty());
}

// Values out of range move to the nearest limit: 40 becomes kColorMatrixMaxCount, 1 becomes 2 and
// -3 becomes 0. Unusable colours are dropped, empty lists get one entry, and a clock of 0 falls
// back to 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorMatrixTuningTest,
    ::testing::Values(
        TuningCase{"NoSteps", R"({"config": [], "defoultColors": ["#336699"]})", "config",
                   [](const ColorMatrixTuning& t) { return t.config.size() == 1; }},
        TuningCase{
            "GridTooLarge", R"({"config": [{"count": 40}], "defoultColors": ["#336699"]})",
            "config[0].count",
            [](const ColorMatrixTuning& t) { return t.config[0].count == kColorMatrixMaxCount; }},
        TuningCase{"GridOfOne", R"({"config": [{"count": 1}], "defoultColors": ["#336699"]})",
                   "config[0].count",
                   [](const ColorMatrixTuning& t) { return t.config[0].count == 2; }},
        TuningCase{"NegativeGap",
                   R"({"config": [{"colorDelta": -3}], "defoultColors": ["#336699"]})",
                   "config[0].colorDelta",
                   [](const ColorMatrixTuning& t) { return t.config[0].colorDelta == 0.0f; }},
        TuningCase{"NotAColour", R"({"config": [{}], "defoultColors": ["blue", "#336699"]})",
                   "defoultColors[0]",
                   [](const ColorMatrixTuning& t) {
                     // Compares the whole list, which shows that the bad entry went and the good
                     // one was kept.
                     return t.defoultColors == std::vector<std::string>{"#336699"};
                   }},
        TuningCase{"NoColours", R"({"config": [{}], "defoultColors": []})", "defoultColors",
                   [](const ColorMatrixTuning& t) { return t.defoultColors.size() == 1; }},
        TuningCase{"NoClock", R"({"timeLimit": 0, "config": [{}], "defoultColors": ["#336699"]})",
                   "timeLimit", [](const ColorMatrixTuning& t) { return t.timeLimit == 60.0f; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
