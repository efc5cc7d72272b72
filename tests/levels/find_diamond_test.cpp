/*
 * Plays whole trials of the diamond-finding level on the driver's clock and checks the board,
 * score, lives and timing after each phase. A trial runs in a fixed order: cards are shown,
 * covered, slid, opened to taps, then revealed, and isShowing is false only in the tapping phase,
 * so tests wait on it before they touch a card. Board state is held twice, in the data grid and in
 * the cards' own types, and the helpers and slide tests keep or compare the two. Further tests
 * feed tuning text to the parser and check what it repairs. Random draws start from a fixed seed,
 * which makes each run repeatable.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/pixels.h"
#include "engine/ui/button.h"
#include "level_fixture.h"
#include "levels/find_diamond/find_diamond_config.h"
#include "levels/find_diamond/level_object_find_diamond.h"
#include "services/expand.h"

namespace {

using Level = LevelObject_FindDiamond;
using SlideKind = FindDiamondSlide::Kind;
// Rows from the top, one character a column: 'D' a diamond, '.' a bomb.
using Rows = std::array<const char*, 4>;

constexpr const char* kLevelName = "动态视力";
// Move time given to every level made here. A one-place step is expected to last three of these,
// 0.15 s, and a two-place step five, 0.25 s; the waits in the timing tests are worked out from it.
constexpr float kMove = 0.05f;

FindDiamondConfig Step(int loopCount, int diamondCount, float showTime, int moveNumber,
                       int pribilityTwoMove) {
  // Filled by position, so the order must stay that of the config's fields. Three of the five are
  // ints, and swapping two of them would still compile.
  return {loopCount, diamondCount, showTime, moveNumber, pribilityTwoMove};
}

// The slide steps of each kind a level made.
struct StepKinds {
  int single = 0;
  int twoLine = 0;
  int twoPlace = 0;
  int total() const { return single + twoLine + twoPlace; }
};

// Sorts recorded steps by kind alone; line and direction are ignored. total() then equals the
// number of slides passed in, as long as each has one of the three kinds.
StepKinds Classify(const std::vector<FindDiamondSlide>& slides) {
  StepKinds kinds;
  for (const FindDiamondSlide& slide : slides) {
    switch (slide.kind) {
      case SlideKind::SingleLine:
        ++kinds.single;
        break;
      case SlideKind::TwoLine:
        ++kinds.twoLine;
        break;
      case SlideKind::TwoPlace:
        ++kinds.twoPlace;
        break;
    }
  }
  return kinds;
}

// Fixture for the level tests. Tests normally call MakeLevel, wait with Searching, then tap
// through Click, while slides_ gathers the steps made on the way.
class FindDiamondTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Seed(7);
  }

  // Seeds both generators with the same number, so draws from either one repeat. It has to run
  // before a level is made, because the first board is already dealt when MakeLevel returns.
  static void Seed(int seed) {
    zv::Random::InitState(static_cast<std::uint32_t>(seed));
    Expand::SetRandomSeed2TrueRandom(seed);
  }

  // Find the diamond from its registered template, with these steps, lives and clock, and
  // its slide steps recorded in slides_.
  Level* MakeLevel(std::vector<FindDiamondConfig> configs, int lifeMax = 100,
                   float timeLimit = 0.0f) {
    // The settings go in through this callback so that they hold for the first trial; setting them
    // on the returned level would come after its board was dealt. The slide hook is added here
    // too, so that no step of the first trial is missed.
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.configs = std::move(configs);
      lo.moveTime = kMove;
      lo.lifeMax = lifeMax;
      lo.timeLimit = timeLimit;
      lo.OnSlide.Add([this](const FindDiamondSlide& slide) { slides_.push_back(slide); });
    });
    // A GoogleTest ASSERT needs a function returning void, so a helper that returns the level can
    // only record the failure with EXPECT.
    EXPECT_TRUE(level);
    return level;
  }

  // A level waiting for taps with no routine running and an empty board.
  Level* IdleLevel() {
    // No diamonds and no slides: the trial covers a board of bombs and then waits. Tests can then
    // lay out their own board and start a single step by hand, with nothing else moving the cards.
    Level* level = MakeLevel({Step(1, 0, 0.0f, 0, 0)});
    EXPECT_TRUE(Searching(level));
    return level;
  }

  // Runs the clock until taps count, and returns false if the timeout passes first. It looks only
  // at isShowing, so after a finished trial a test must first see isShowing go true again, or it
  // may be looking at the old trial.
  bool Searching(Level* level, double timeout = 60.0) {
    return driver_.RunUntil([level] { return !level->isShowing; }, timeout);
  }

  // Writes the same layout to the grid and to the cards, so the two agree before a step runs. Rows
  // is indexed row first and data column first: the second 'D' of "D..D" in row 1 is rows[1][3]
  // but data[3][1]. Use it on an idle level, since a running slide would overwrite it.
  static void SetBoard(Level* level, const Rows& rows, bool free0, bool free1) {
    for (FindDiamondObject& card : level->objects) {
      const bool value = rows[card.point.y][card.point.x] == 'D';
      level->data[card.point.x][card.point.y] = value;
      card.SetType(value);
    }
    level->freeData = {free0, free1};
    level->freeObjects[0].type = free0;
    level->freeObjects[1].type = free1;
  }

  // Counts from data, which loses a diamond once it is tapped. During a trial this is therefore
  // the number still to find, and right after dealing it is the step's diamondCount.
  static int DiamondsLeft(const Level* level) {
    int n = 0;
    for (const auto& column : level->data)
      for (bool cell : column) n += cell ? 1 : 0;
    return n;
  }

  // Taps every card that holds a diamond not counted yet.
  static void TapAllDiamonds(Level* level) {
    for (FindDiamondObject& card : level->objects)
      if (level->data[card.point.x][card.point.y]) level->Click(&card);
  }

  // Goes by the card's type, not by data. A found diamond keeps its type, so asking for a bomb
  // never returns a diamond that was already counted. Returns null when no card matches, as on a
  // board of 16 diamonds asked for a bomb.
  static FindDiamondObject* FirstCard(Level* level, bool diamond) {
    for (FindDiamondObject& card : level->objects)
      if (card.type == diamond) return &card;
    return nullptr;
  }

  // Compares positions exactly, spares included. Cards must be put back on their home position
  // after a slide; one that merely ends near it fails.
  static bool AllCardsInPlace(const Level* level) {
    for (const FindDiamondObject& card : level->objects)
      if (card.trans->anchoredPosition() != card.positionOrg) return false;
    for (const FindDiamondObject& card : level->freeObjects)
      if (card.trans->anchoredPosition() != card.positionOrg) return false;
    return true;
  }

  // Number of finished runs in the level's saved record, used to check that a run is recorded once
  // and not twice.
  int PlayCount() const { return Item(kLevelName).saveData.playCount; }

  // Steps in the order they were made. It keeps growing over trials and levels, so a test that
  // wants the steps of one trial clears it first.
  std::vector<FindDiamondSlide> slides_;
};

// Pins the layout that the other tests index into. Cards lie 130 apart around the centre, so
// column 0 is at x = -195 and row 0 at y = 195, with y falling as the row number grows.
TEST_F(FindDiamondTest, TemplateHasTheBoardAtItsFixedGeometryAndRegisters) {
  Level* level = IdleLevel();
  ASSERT_TRUE(level->objectParent);
  // Sixteen board cards come first, then the two spares as children 16 and 17.
  ASSERT_GE(level->objectParent->childCount(), 18u);
  for (const FindDiamondObject& card : level->objects) {
    ASSERT_TRUE(card.diamond && card.boom && card.bg && card.button);
    EXPECT_EQ(card.positionOrg, (zv::Vec2{130.0f * static_cast<float>(card.point.x) - 195.0f,
                                          195.0f - 130.0f * static_cast<float>(card.point.y)}));
  }
  // Cards are numbered row by row: index 6 is row 1, column 2, since 1 * 4 + 2 = 6.
  EXPECT_EQ(level->objects[6].point, (Vector2Int{2, 1}));
  EXPECT_EQ(level->objects[6].go.get(), level->objectParent->child(6));
  EXPECT_EQ(level->freeObjects[1].go.get(), level->objectParent->child(17));
  EXPECT_TRUE(errors_.empty()) << FirstError();

  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/FindDiamond.prefab"));
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Teach/动态视力.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/动态视力.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
}

// Checks the tuning the level really loads. A step needs at least one diamond to be winnable, and
// 16 is the number of cells on the board; an error logged while loading means a value had to be
// repaired.
TEST_F(FindDiamondTest, ShippedTuningLoadsCleanly) {
  const FindDiamondTuning tuning = LoadFindDiamondTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  ASSERT_FALSE(tuning.configs.empty());
  EXPECT_GT(tuning.timeLimit, 0.0f);
  EXPECT_GT(tuning.lifeMax, 0);
  for (const FindDiamondConfig& step : tuning.configs) {
    EXPECT_GE(step.diamondCount, 1);
    EXPECT_LE(step.diamondCount, 16);
    EXPECT_GE(step.loopCount, 1);
  }
}

// A tuning text with the number of steps it must yield, the diamond count of the first step, and
// whether reading it must log an error.
struct TuningCase {
  const char* name;
  const char* text;
  std::size_t steps;
  int firstDiamonds;
  bool logsError;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const TuningCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDiamondTuningTest : public FindDiamondTest,
                              public ::testing::WithParamInterface<TuningCase> {};

// Whatever the text, at least one step must come out, so the level has something to play. An empty
// list or text that isn't JSON gives a single step of 3 diamonds, and 20 diamonds are cut to 16,
// each with an error. A step written as {} takes defaults silently, which is why the valid case
// logs nothing.
TEST_P(FindDiamondTuningTest, ParsesOrRepairs) {
  const TuningCase& c = GetParam();
  const FindDiamondTuning tuning = ParseFindDiamondTuning(c.text);
  EXPECT_EQ(tuning.configs.size(), c.steps);
  EXPECT_EQ(tuning.configs.at(0).diamondCount, c.firstDiamonds);
  EXPECT_EQ(!errors_.empty(), c.logsError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindDiamondTuningTest,
    ::testing::Values(
        TuningCase{"Valid",
                   R"({"timeLimit": 60, "configs": [{"loopCount": 2, "diamondCount": 5,
                      "showTime": 1, "moveNumber": 2, "pribilityTwoMove": 30}, {}]})",
                   2, 5, false},
        TuningCase{"NoSteps", R"({"timeLimit": 60, "configs": []})", 1, 3, true},
        TuningCase{"TooManyDiamonds", R"({"configs": [{"diamondCount": 20}]})", 1, 16, true},
        TuningCase{"NotJson", "{configs", 1, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers a tuning file can hold that no player could play with.
struct ClampCase {
  const char* name;
  const char* text;
  // Path of the field as the log must spell it, with the step's index for a field inside configs,
  // such as configs[1].loopCount.
  const char* field;
  // Reads the field under test. It returns double so that int and float fields fit one table; the
  // expected values are whole numbers, which a double holds exactly.
  std::function<double(const FindDiamondTuning&)> value;
  double mended;
};

void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDiamondClampTest : public FindDiamondTest,
                             public ::testing::WithParamInterface<ClampCase> {};

// Values are clamped to the nearest limit, not reset to a default: -5 lives become 0 and 1000000
// slides become 50. The clock has two cases because 1e39 is beyond the largest float, about
// 3.4e38, while 1e6 is an ordinary number that is just too long; both must end at 3600.
TEST_P(FindDiamondClampTest, OutOfRangeValuesAreMendedAndNamed) {
  const ClampCase& c = GetParam();
  const FindDiamondTuning tuning = ParseFindDiamondTuning(c.text);
  EXPECT_DOUBLE_EQ(c.value(tuning), c.mended);
  // The level's repair names the file and the field (the reader may have logged before it).
  ASSERT_FALSE(errors_.empty());
  // The last error is the one checked, since the repair logs after the reader. The check for an
  // empty list comes first because back() on an empty vector is undefined.
  EXPECT_NE(errors_.back().find(kFindDiamondTuningPath), std::string::npos) << errors_.back();
  EXPECT_NE(errors_.back().find(c.field), std::string::npos) << errors_.back();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindDiamondClampTest,
    ::testing::Values(
        ClampCase{"NegativeLives", R"({"lifeMax": -5, "configs": [{}]})", "lifeMax",
                  [](const FindDiamondTuning& t) { return t.lifeMax; }, 0.0},
        ClampCase{"EndlessClock", R"({"timeLimit": 1e39, "configs": [{}]})", "timeLimit",
                  [](const FindDiamondTuning& t) { return t.timeLimit; }, 3600.0},
        ClampCase{"HugeClock", R"({"timeLimit": 1e6, "configs": [{}]})", "timeLimit",
                  [](const FindDiamondTuning& t) { return t.timeLimit; }, 3600.0},
        ClampCase{"EndlessSlide", R"({"moveTime": 1e30, "configs": [{}]})", "moveTime",
                  [](const FindDiamondTuning& t) { return t.moveTime; }, 5.0},
        ClampCase{"MillionSlides", R"({"configs": [{"moveNumber": 1000000}]})",
                  "configs[0].moveNumber",
                  [](const FindDiamondTuning& t) { return t.configs[0].moveNumber; }, 50.0},
        ClampCase{"MillionTrials", R"({"configs": [{}, {"loopCount": 1000000}]})",
                  "configs[1].loopCount",
                  [](const FindDiamondTuning& t) { return t.configs[1].loopCount; }, 100.0}),
    [](const auto& info) { return std::string(info.param.name); });

// With no slides the wait is the 0.5 s of showing plus 0.3 s of covering, so taps open at 0.8 s,
// give or take three frames at 60 a second.
TEST_F(FindDiamondTest, MoveNumberZeroHasNoSlideAndIsPlayableRightAfterCovering) {
  Level* level = MakeLevel({Step(1, 3, 0.5f, 0, 0)});
  EXPECT_TRUE(level->isShowing);
  EXPECT_EQ(DiamondsLeft(level), 3);
  const double started = driver_.gameTime();
  ASSERT_TRUE(Searching(level));
  EXPECT_NEAR(driver_.gameTime() - started, 0.8, 3.0 / 60.0);
  EXPECT_EQ(Classify(slides_).total(), 0);
  EXPECT_EQ(level->freeData, (std::array<bool, 2>{false, false}));
  EXPECT_EQ(DiamondsLeft(level), 3);
  for (const FindDiamondObject& card : level->objects) {
    // The cover's vertical scale tells a card's state: 1 is fully covered, 0 fully open. The
    // picture beneath must already match the card's type.
    EXPECT_FLOAT_EQ(card.bg->localScale().y, 1.0f);
    EXPECT_EQ(card.diamond->activeSelf(), card.type);
    EXPECT_EQ(card.boom->activeSelf(), !card.type);
  }
}

TEST_F(FindDiamondTest, DiamondOnACardCountedLastTrialCountsInATrialWithoutSlides) {
  // Every card holds a diamond every trial, so the second trial lands each diamond on a
  // card whose diamond was counted in the first.
  Level* level = MakeLevel({Step(1, 16, 0.1f, 0, 0)});
  ASSERT_TRUE(Searching(level));
  TapAllDiamonds(level);
  EXPECT_EQ(level->score, 16);
  // The finished trial has to give way to the next one before Searching is asked again. That
  // second trial only scores if the marks on counted cards were cleared when the new board was
  // dealt.
  ASSERT_TRUE(driver_.RunUntil([level] { return level->isShowing; }, 1.0));
  ASSERT_TRUE(Searching(level));
  TapAllDiamonds(level);
  EXPECT_EQ(level->score, 32);
  EXPECT_TRUE(level->isShowing);
}

// Bounds on the number of steps of each kind among 200.
struct KindCase {
  const char* name;
  int pribilityTwoMove;
  // Lowest and highest count allowed, both inclusive; the same holds for the two below.
  std::array<int, 2> single;
  std::array<int, 2> twoLine;
  std::array<int, 2> twoPlace;
};

void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDiamondKindTest : public FindDiamondTest,
                            public ::testing::WithParamInterface<KindCase> {};

// The chance is a percentage. At 50, the 200 steps should split into about 100 single, 75 two-line
// and 25 two-place ones; at 100, into about 150 and 50. The bounds are wide around these, so a
// change in the order of random draws should still pass. 0 is exact: no double step at all.
TEST_P(FindDiamondKindTest, StepKindsFollowTheTwoMoveChance) {
  const KindCase& c = GetParam();
  // No diamonds: the spare cards never hold one, so a trial runs exactly moveNumber steps.
  Level* level = MakeLevel({Step(1, 0, 0.0f, 200, c.pribilityTwoMove)});
  // At three to five move times a step, 200 steps take 30 to 50 s of game time, too close to the
  // default limit of 60.
  ASSERT_TRUE(Searching(level, 200.0));
  const StepKinds kinds = Classify(slides_);
  EXPECT_EQ(kinds.total(), 200);
  EXPECT_GE(kinds.single, c.single[0]);
  EXPECT_LE(kinds.single, c.single[1]);
  EXPECT_GE(kinds.twoLine, c.twoLine[0]);
  EXPECT_LE(kinds.twoLine, c.twoLine[1]);
  EXPECT_GE(kinds.twoPlace, c.twoPlace[0]);
  EXPECT_LE(kinds.twoPlace, c.twoPlace[1]);
  EXPECT_TRUE(AllCardsInPlace(level));
}

// With every step a two-line step, equal line draws (one in four) make a two-place slide.
INSTANTIATE_TEST_SUITE_P(Cases, FindDiamondKindTest,
                         ::testing::Values(KindCase{"Never", 0, {200, 200}, {0, 0}, {0, 0}},
                                           KindCase{"Always", 100, {0, 0}, {125, 175}, {25, 75}},
                                           KindCase{"Half", 50, {70, 130}, {50, 100}, {8, 45}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run is compared by its slides and its final board together. The same seed must give both
// again, and a second seed must differ, which catches a level that ignores the seed.
TEST_F(FindDiamondTest, TheSameSeedSlidesTheSameWay) {
  struct Run {
    std::vector<FindDiamondSlide> slides;
    std::array<std::array<bool, 4>, 4> board;
    bool operator==(const Run&) const = default;
  };
  auto play = [this](int seed) {
    Seed(seed);
    slides_.clear();
    Level* level = MakeLevel({Step(1, 4, 0.0f, 12, 50)});
    EXPECT_TRUE(Searching(level));
    Run run{slides_, level->data};
    // The level is removed at once, so it can't go on adding steps to slides_ while the next run
    // records. The run has been copied out before this.
    zv::Engine::Instance().scene().DestroyImmediate(level->node());
    return run;
  };
  const Run first = play(11);
  // moveNumber is a minimum: steps are added while a spare still holds a diamond, so there may be
  // more than 12.
  EXPECT_GE(first.slides.size(), 12u);
  EXPECT_EQ(play(11), first);
  EXPECT_NE(play(12), first);
}

using Kind = SlideKind;

// One slide step with the board and spares before and after it. The expected result covers all 16
// cells, so a step that disturbs another line fails too.
struct ShiftCase {
  const char* name;
  Kind kind;
  bool isHor;
  // Row index when isHor is true, counted from the top; otherwise the column index, counted from
  // the left.
  int line;
  // 1 moves a row right or a column up, -1 a row left or a column down.
  int dir;
  // Second line and its direction, read only for a two-line step; the other kinds leave them 0.
  int lineB;
  int dirB;
  Rows before;
  std::array<bool, 2> freeBefore;
  Rows after;
  std::array<bool, 2> freeAfter;
};

void PrintTo(const ShiftCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDiamondShiftTest : public FindDiamondTest,
                             public ::testing::WithParamInterface<ShiftCase> {};

// Runs one step on a hand-made board, with no random draw involved, then checks that the types
// moved while the card objects returned home. Only what a card holds travels; the object at a
// given index stays at its own cell.
TEST_P(FindDiamondShiftTest, MovesTheTypesAndPutsEveryCardBack) {
  const ShiftCase& c = GetParam();
  Level* level = IdleLevel();
  SetBoard(level, c.before, c.freeBefore[0], c.freeBefore[1]);
  // Marks the card at column 1, row 1 as tapped. Most cases don't move that card, yet the mark
  // must be gone afterwards, so a step has to clear the whole board and not only its own line.
  level->objects[5].isclick = true;
  zv::RoutineHandle step;
  switch (c.kind) {
    case Kind::SingleLine:
      step = zv::StartRoutine(level, level->SingleLineStep(c.isHor, c.line, c.dir));
      break;
    case Kind::TwoLine:
      step = zv::StartRoutine(level, level->TwoLineStep(c.isHor, c.line, c.dir, c.lineB, c.dirB));
      break;
    case Kind::TwoPlace:
      step = zv::StartRoutine(level, level->TwoPlaceStep(c.isHor, c.line, c.dir));
      break;
  }
  const double started = driver_.gameTime();
  ASSERT_TRUE(driver_.RunUntil([&step] { return step.done(); }, 5.0));
  // The two lengths are 0.15 s and 0.25 s. The tolerance of four frames, about 0.067 s, is less
  // than the 0.1 s between them, so a step of the wrong length is caught.
  const double pitches = c.kind == Kind::TwoPlace ? 5.0 : 3.0;
  EXPECT_NEAR(driver_.gameTime() - started, pitches * kMove, 4.0 / 60.0);

  for (const FindDiamondObject& card : level->objects) {
    const bool expected = c.after[card.point.y][card.point.x] == 'D';
    EXPECT_EQ(level->data[card.point.x][card.point.y], expected)
        << "column " << card.point.x << " row " << card.point.y;
    EXPECT_EQ(card.type, expected);
    EXPECT_EQ(card.diamond->activeSelf(), expected);
    EXPECT_FALSE(card.isclick);
  }
  // The spares are also kept twice, in freeData and in the card's type, and both must take the
  // value pushed off the line.
  EXPECT_EQ(level->freeData, c.freeAfter);
  EXPECT_EQ(level->freeObjects[0].type, c.freeAfter[0]);
  EXPECT_EQ(level->freeObjects[1].type, c.freeAfter[1]);
  // No slide left running carries a card away after the reset.
  driver_.RunFrames(5);
  EXPECT_TRUE(AllCardsInPlace(level));
}

// In the first case row 1, "D..D", moves right: the bomb in spare 0 enters on the left, giving
// ".D..", and the diamond pushed off the right end lands in spare 0. A two-line step gives spare 0
// to the first line and spare 1 to the second. In a two-place step spare 0 enters first and so
// ends further in: "D.DD" moved right with a diamond in spare 0 becomes ".DD.", and the two
// diamonds pushed out fill both spares.
INSTANTIATE_TEST_SUITE_P(Cases, FindDiamondShiftTest,
                         ::testing::Values(ShiftCase{"RowRightPushesADiamondOut",
                                                     Kind::SingleLine,
                                                     true,
                                                     1,
                                                     1,
                                                     0,
                                                     0,
                                                     Rows{"....", "D..D", "..D.", "...."},
                                                     {false, false},
                                                     Rows{"....", ".D..", "..D.", "...."},
                                                     {true, false}},
                                           ShiftCase{"RowLeftTakesTheSpareHoldingADiamond",
                                                     Kind::SingleLine,
                                                     true,
                                                     2,
                                                     -1,
                                                     0,
                                                     0,
                                                     Rows{"D...", "....", "D.D.", "...."},
                                                     {false, true},
                                                     Rows{"D...", "....", ".D.D", "...."},
                                                     {false, true}},
                                           ShiftCase{"ColumnUp",
                                                     Kind::SingleLine,
                                                     false,
                                                     0,
                                                     1,
                                                     0,
                                                     0,
                                                     Rows{"D...", "....", "....", "D..."},
                                                     {true, false},
                                                     Rows{"....", "....", "D...", "D..."},
                                                     {true, false}},
                                           ShiftCase{"ColumnDown",
                                                     Kind::SingleLine,
                                                     false,
                                                     3,
                                                     -1,
                                                     0,
                                                     0,
                                                     Rows{"...D", "...D", "....", "...."},
                                                     {false, false},
                                                     Rows{"....", "...D", "...D", "...."},
                                                     {false, false}},
                                           ShiftCase{"TwoRowsOppositeWays",
                                                     Kind::TwoLine,
                                                     true,
                                                     0,
                                                     1,
                                                     3,
                                                     -1,
                                                     Rows{"D..D", "....", "....", ".D.."},
                                                     {true, false},
                                                     Rows{"DD..", "....", "....", "D..."},
                                                     {true, false}},
                                           ShiftCase{"TwoColumns",
                                                     Kind::TwoLine,
                                                     false,
                                                     1,
                                                     -1,
                                                     2,
                                                     1,
                                                     Rows{".D..", "....", "....", "..D."},
                                                     {false, true},
                                                     Rows{"....", ".D..", "..D.", "..D."},
                                                     {false, false}},
                                           ShiftCase{"RowTwoPlacesRight",
                                                     Kind::TwoPlace,
                                                     true,
                                                     2,
                                                     1,
                                                     0,
                                                     0,
                                                     Rows{"....", "....", "D.DD", "...."},
                                                     {true, false},
                                                     Rows{"....", "....", ".DD.", "...."},
                                                     {true, true}},
                                           ShiftCase{"ColumnTwoPlacesUp",
                                                     Kind::TwoPlace,
                                                     false,
                                                     1,
                                                     1,
                                                     0,
                                                     0,
                                                     Rows{".D..", "....", ".D..", "...."},
                                                     {false, true},
                                                     Rows{".D..", "....", "....", ".D.."},
                                                     {true, false}},
                                           ShiftCase{"ColumnTwoPlacesDown",
                                                     Kind::TwoPlace,
                                                     false,
                                                     2,
                                                     -1,
                                                     0,
                                                     0,
                                                     Rows{"..D.", "..D.", "....", "...."},
                                                     {true, false},
                                                     Rows{"....", "..D.", "..D.", "..D."},
                                                     {false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// One slide is asked for, but a diamond left in a spare would be off the board and couldn't be
// found, so steps go on until both spares hold bombs. All 10 diamonds are then back on the grid,
// and 12 cleared trials give 120 points. The last check makes sure that extra steps were needed at
// least once; otherwise the test would prove nothing.
TEST_F(FindDiamondTest, SlidingGoesOnUntilBothSparesHoldBombs) {
  Level* level = MakeLevel({Step(1, 10, 0.0f, 1, 50)});
  int longer = 0;
  for (int trial = 0; trial < 12; ++trial) {
    slides_.clear();
    ASSERT_TRUE(Searching(level)) << "trial " << trial;
    EXPECT_EQ(level->freeData, (std::array<bool, 2>{false, false}));
    EXPECT_FALSE(level->freeObjects[0].type);
    EXPECT_FALSE(level->freeObjects[1].type);
    EXPECT_EQ(DiamondsLeft(level), 10);
    EXPECT_TRUE(AllCardsInPlace(level));
    if (Classify(slides_).total() > 1) ++longer;
    TapAllDiamonds(level);
    ASSERT_TRUE(driver_.RunUntil([level] { return level->isShowing; }, 1.0));
  }
  EXPECT_EQ(level->score, 120);
  EXPECT_GT(longer, 0);
}

// Covering runs from 0.5 to 0.8 s, and three single steps of 0.15 s follow, up to 1.25 s. The taps
// fall at 0, 0.6 and 0.9 s, one in each phase, and the covers are checked at 1.2 s, before taps
// open. A tap that got through would have opened a card, scored, or cost a life.
TEST_F(FindDiamondTest, TapsAreIgnoredWhileShowingSlidingAndRevealing) {
  Level* level = MakeLevel({Step(1, 2, 0.5f, 3, 0)});
  auto tapBoth = [level] {
    level->Click(FirstCard(level, true));
    level->Click(FirstCard(level, false));
  };
  tapBoth();
  driver_.Advance(0.6);  // covering
  tapBoth();
  driver_.Advance(0.3);  // sliding
  ASSERT_TRUE(level->isShowing);
  tapBoth();
  driver_.Advance(0.3);
  for (const FindDiamondObject& card : level->objects)
    EXPECT_FLOAT_EQ(card.bg->localScale().y, 1.0f);
  EXPECT_EQ(level->score, 0);
  EXPECT_FLOAT_EQ(level->life, 100.0f);

  ASSERT_TRUE(Searching(level));
  TapAllDiamonds(level);
  EXPECT_EQ(level->score, 2);
  driver_.Advance(0.2);  // revealing
  tapBoth();
  EXPECT_EQ(level->score, 2);
  EXPECT_FLOAT_EQ(level->life, 100.0f);
}

TEST_F(FindDiamondTest, ABombEndsTheTrialAndKeepsThePointsFound) {
  Level* level = MakeLevel({Step(2, 3, 0.1f, 1, 0)});
  ASSERT_TRUE(Searching(level));
  FindDiamondObject* diamond = nullptr;
  for (FindDiamondObject& card : level->objects)
    if (level->data[card.point.x][card.point.y]) diamond = &card;
  ASSERT_TRUE(diamond);
  // Goes through the card's button instead of calling Click on the level, so the wiring between
  // the two is tested as well.
  diamond->button->Click();
  EXPECT_EQ(level->score, 1);
  EXPECT_TRUE(diamond->isclick);
  // A counted diamond opens again and changes nothing else.
  level->Click(diamond);
  EXPECT_EQ(level->score, 1);
  EXPECT_FALSE(level->isShowing);

  // The bomb costs one life and ends the trial at once, but the point stays. The step has two
  // trials, so the next one raises loopTime to 1 and deals 3 diamonds again.
  level->Click(FirstCard(level, false));
  EXPECT_TRUE(level->isShowing);
  EXPECT_FLOAT_EQ(level->life, 99.0f);
  EXPECT_EQ(level->score, 1);
  // By now the reveal has opened every card, and the next trial hasn't begun yet.
  driver_.Advance(1.2);
  for (const FindDiamondObject& card : level->objects)
    EXPECT_FLOAT_EQ(card.bg->localScale().y, 0.0f);
  EXPECT_EQ(level->loopTime, 0);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->loopTime == 1; }, 1.5));
  EXPECT_TRUE(level->isShowing);
  EXPECT_EQ(DiamondsLeft(level), 3);
}

// With one life, the first bomb finishes the level, stops game time and saves the run. Giving up
// after that must change nothing: life stays at 0, not -1, and no second run is recorded.
TEST_F(FindDiamondTest, LosingTheLastLifeEndsTheLevelAndRecordsTheRun) {
  Level* level = MakeLevel({Step(1, 3, 0.1f, 0, 0)}, 1);
  ASSERT_TRUE(Searching(level));
  level->Click(FirstCard(level, false));
  EXPECT_TRUE(level->done);
  EXPECT_EQ(driver_.timeScale(), 0.0);
  EXPECT_EQ(PlayCount(), 1);
  level->Cancle();
  EXPECT_FLOAT_EQ(level->life, 0.0f);
  EXPECT_EQ(PlayCount(), 1);
}

// The second step has 5 diamonds instead of 3, so a trial dealt by mistake would show in both the
// board and configIndex.
TEST_F(FindDiamondTest, GivingUpTheLastLifeEndsTheLevelWithoutANewTrial) {
  Level* level = MakeLevel({Step(1, 3, 0.1f, 0, 0), Step(1, 5, 0.1f, 0, 0)}, 1);
  ASSERT_TRUE(Searching(level));
  const auto board = level->data;
  level->Cancle();
  EXPECT_TRUE(level->done);
  EXPECT_FLOAT_EQ(level->life, 0.0f);
  EXPECT_EQ(PlayCount(), 1);
  EXPECT_EQ(level->configIndex, 0);
  EXPECT_EQ(level->data, board);
  EXPECT_FALSE(level->isShowing);
}

TEST_F(FindDiamondTest, GivingUpMidSlideCostsALifeAndStartsAFreshTrial) {
  Level* level = MakeLevel({Step(1, 3, 0.1f, 4, 50), Step(1, 5, 0.1f, 4, 50)});
  // Showing ends at 0.1 s and covering at 0.4 s, so 0.525 s is two and a half move times into the
  // first step. Even the shortest step lasts three, so the cards are still between places
  // whichever kind was drawn.
  driver_.Advance(0.1 + 0.3 + 2.5 * kMove);
  ASSERT_TRUE(level->isShowing);
  level->Cancle();
  EXPECT_FLOAT_EQ(level->life, 99.0f);
  EXPECT_EQ(level->configIndex, 1);
  EXPECT_TRUE(level->isShowing);
  EXPECT_EQ(DiamondsLeft(level), 5);
  EXPECT_EQ(level->freeData, (std::array<bool, 2>{false, false}));
  // A slide that outlived the cancelled trial would pull cards off their places during these
  // frames. The new trial is still showing its cards for 0.1 s, so nothing else should move them.
  driver_.RunFrames(5);
  EXPECT_TRUE(AllCardsInPlace(level));
  ASSERT_TRUE(Searching(level));
  EXPECT_EQ(DiamondsLeft(level), 5);
}

// Seven trials see one of the first step and six of the second. configIndex keeps counting past
// the end of the list, one for every two trials, and reaches 4, while currentConfig stays on the
// last step.
TEST_F(FindDiamondTest, TheLastStepRepeatsForEver) {
  Level* level = MakeLevel({Step(1, 1, 0.0f, 0, 0), Step(2, 2, 0.0f, 0, 0)});
  std::vector<int> diamonds;
  for (int trial = 0; trial < 7; ++trial) {
    ASSERT_TRUE(Searching(level));
    diamonds.push_back(DiamondsLeft(level));
    TapAllDiamonds(level);
    ASSERT_TRUE(driver_.RunUntil([level] { return level->isShowing; }, 1.0));
  }
  EXPECT_EQ(diamonds, (std::vector<int>{1, 2, 2, 2, 2, 2, 2}));
  driver_.Advance(2.0);
  EXPECT_EQ(level->configIndex, 4);
  EXPECT_EQ(level->currentConfig.diamondCount, 2);
  EXPECT_EQ(level->currentConfig.loopCount, 2);
}

// Reads back real pixels, which the checks on scales and active flags can't stand in for. 0.2 s
// after the bomb is tapped its card must show a light face, while a card in the last row must
// still show its blue cover.
TEST_F(FindDiamondTest, CoveredAndOpenCardsDrawTheirArt) {
  OpenDisplay();
  Level* level = MakeLevel({Step(1, 3, 0.1f, 0, 0)});
  ASSERT_TRUE(Searching(level));
  FindDiamondObject* bomb = FirstCard(level, false);
  level->Click(bomb);
  driver_.Advance(0.2);
  zv::Pixels px;
  ASSERT_TRUE(zv::Display::Instance().ReadPixels(px));
  const zv::Canvas* canvas = canvas_->GetComponent<zv::Canvas>();
  // A point of the card's face clear of the pictures and of the cover's inner border.
  auto probe = [&](const FindDiamondObject& card) {
    // Goes from the card's own frame to the canvas and then to a pixel, so the same spot is
    // sampled on both cards.
    const zv::Vec2 pixel = canvas->CanvasToPixel(card.go->TransformPoint({-35.0f, -45.0f}));
    return px.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
  };
  const zv::Color open = probe(*bomb);
  EXPECT_GT(open.r, 0.85f);
  EXPECT_GT(open.b, 0.8f);
  // The end-of-trial reveal opens the board card by card and has not reached the last row.
  const zv::Color covered = probe(level->objects[bomb == &level->objects[15] ? 14 : 15]);
  EXPECT_GT(covered.b, covered.r + 0.2f);
  EXPECT_LT(covered.g, 0.5f);
}

}  // namespace
