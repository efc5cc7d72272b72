/*
 * Drives the two-pad sliding level through axis overrides, posted pointer events and posted keys,
 * and checks the score, the active side and the markers frame by frame. A level starts with the
 * left side active; each scoring slide adds one point and hands the turn to the other side, so
 * most expected values follow from the order of the slides. Input is always set before the frame
 * that reads it. The last tests leave play aside and check the shipped tuning and how unusable
 * tuning values are replaced.
 */
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/ui_raycaster.h"
#include "level_fixture.h"
#include "levels/slip_speed/level_object_slip_speed.h"
#include "levels/slip_speed/slip_speed_config.h"

namespace {

using Level = LevelObject_SlipSpeed;

constexpr const char* kLevelName = "滑动速度";
constexpr float kValid = 15.0f;

class SlipSpeedTest : public leveltest::LevelTest {
 protected:
  // Sets the valid distance to 15 for each level, so the slide cases do not depend on the shipped
  // tuning.
  Level* MakeLevel(float timeLimit = 0.0f) {
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.timeLimit = timeLimit;
      lo.validDistance = kValid;
    });
    EXPECT_TRUE(level && level->left && level->right);
    return level;
  }

  // Whether exactly the marker of the active side is shown.
  static bool MarkerFollows(const Level* level) {
    // Checks both markers, so showing both or hiding both fails: with isLeft true, left must be on
    // and right must be off.
    return level->left->activeSelf() == level->isLeft &&
           level->right->activeSelf() == !level->isLeft;
  }
};

// One frame of finger movement on the two pads.
struct PadFrame {
  zv::Vec2 left;
  zv::Vec2 right;
};

struct SlideCase {
  const char* name;
  std::vector<PadFrame> frames;
  int score;
  bool isLeft;
};

void PrintTo(const SlideCase& c, std::ostream* os) {
  *os << c.name;
}

class SlipSpeedSlideTest : public SlipSpeedTest, public ::testing::WithParamInterface<SlideCase> {};

// A frame scores when the active pad moves down by more than 15: 15.5 counts, exactly 15 does not,
// and frames of 5 and 10 each stay below it.
TEST_P(SlipSpeedSlideTest, OnlyAFastDownwardSlideOnTheActivePadScores) {
  const SlideCase& c = GetParam();
  Level* level = MakeLevel();
  // The expected scores are worked out from a left start; from the right, DownOnTheLeft would give
  // 0 instead of 1.
  ASSERT_TRUE(level->isLeft);
  ASSERT_TRUE(MarkerFollows(level));
  // Both axes are written for every frame, so a pad that has stopped gets an explicit zero instead
  // of the previous frame's movement.
  for (const PadFrame& frame : c.frames) {
    zv::Input::SetAxisOverride(Level::kLeftAxis, frame.left);
    zv::Input::SetAxisOverride(Level::kRightAxis, frame.right);
    driver_.RunFrames(1);
  }
  EXPECT_EQ(level->score, c.score);
  EXPECT_EQ(level->isLeft, c.isLeft);
  EXPECT_TRUE(MarkerFollows(level));
}

constexpr zv::Vec2 kNone{0.0f, 0.0f};
constexpr zv::Vec2 kDown{0.0f, -40.0f};

// Alternating goes left 1, right 2, left 3 and ends with the right active. BothPadsEveryFrame also
// gives 3, not 6, because a frame yields at most one point even when both pads slide.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlipSpeedSlideTest,
    ::testing::Values(
        SlideCase{"DownOnTheLeft", {{kDown, kNone}}, 1, false},
        SlideCase{"JustOverValidDistance", {{{0.0f, -15.5f}, kNone}}, 1, false},
        SlideCase{"ExactlyValidDistance", {{{0.0f, -kValid}, kNone}}, 0, true},
        SlideCase{"TooSlow", {{{0.0f, -5.0f}, kNone}, {{0.0f, -10.0f}, kNone}}, 0, true},
        SlideCase{"Upward", {{{0.0f, 40.0f}, kNone}}, 0, true},
        SlideCase{"Sideways", {{{40.0f, 0.0f}, kNone}, {{-40.0f, -2.0f}, kNone}}, 0, true},
        SlideCase{"OnTheInactiveSide", {{kNone, kDown}, {kNone, kDown}}, 0, true},
        SlideCase{"Alternating", {{kDown, kNone}, {kNone, kDown}, {kDown, kNone}}, 3, false},
        SlideCase{
            "LeftTwiceCountsOnce", {{kDown, kNone}, {kDown, kNone}, {kDown, kNone}}, 1, false},
        SlideCase{
            "BothPadsEveryFrame", {{kDown, kDown}, {kDown, kDown}, {kDown, kDown}}, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlipSpeedTest, FingersOnTheTwoPadsSlideAndOneLongSlideScoresOnce) {
  OpenDisplay();
  Level* level = MakeLevel();
  driver_.RunFrames(1);
  // The pads are reached as the parents of their markers, so moving a marker in the template
  // changes where these fingers land.
  zv::Node* leftPad = level->left->parent();
  zv::Node* rightPad = level->right->parent();
  auto& events = zv::EventSystem::Instance();
  const zv::Vec2 leftAt = zv::UiRaycaster::ScreenCenter(*leftPad);
  const zv::Vec2 rightAt = zv::UiRaycaster::ScreenCenter(*rightPad);

  // A slide on the dark right pad first: nothing.
  events.PostPointerDown(2, rightAt);
  // Down, move and up each get a frame of their own, so the level sees the movement between two
  // separate frames.
  driver_.RunFrames(1);
  events.PostPointerMove(2, rightAt + zv::Vec2{0.0f, -60.0f});
  driver_.RunFrames(1);
  events.PostPointerUp(2, rightAt + zv::Vec2{0.0f, -60.0f});
  driver_.RunFrames(1);
  // The slide of 60 is well over 15, so only the inactive side can explain the zero.
  EXPECT_EQ(level->score, 0);

  // One long slide on the left, four frames of it.
  events.PostPointerDown(1, leftAt);
  driver_.RunFrames(1);
  for (int i = 1; i <= 4; ++i) {
    // Positions are measured from the start, at -40, -80, -120 and -160, so every frame moves 40
    // and would be fast enough alone. Only the first may score, since the turn then passes to the
    // right.
    events.PostPointerMove(1, leftAt + zv::Vec2{0.0f, -40.0f * static_cast<float>(i)});
    driver_.RunFrames(1);
  }
  events.PostPointerUp(1, leftAt + zv::Vec2{0.0f, -160.0f});
  driver_.RunFrames(1);
  EXPECT_EQ(level->score, 1);
  EXPECT_FALSE(level->isLeft);
  EXPECT_TRUE(MarkerFollows(level));

  // The same right slide that counted nothing before now scores, because the left slide made this
  // side active.
  events.PostPointerDown(2, rightAt);
  driver_.RunFrames(1);
  events.PostPointerMove(2, rightAt + zv::Vec2{0.0f, -60.0f});
  driver_.RunFrames(1);
  events.PostPointerUp(2, rightAt + zv::Vec2{0.0f, -60.0f});
  driver_.RunFrames(1);
  EXPECT_EQ(level->score, 2);
  EXPECT_TRUE(level->isLeft);
}

TEST_F(SlipSpeedTest, KeysAreSlidesOfTheirSideAndAHeldKeySlidesOnce) {
  Level* level = MakeLevel();
  auto& events = zv::EventSystem::Instance();
  struct Press {
    zv::Key key;
    bool down;
    // Running total expected after this event's frame, not the points it adds.
    int score;
  };
  // A is not released before Left is pressed, yet Left scores: a held key does not block the other
  // key of its side. The last point, the third, leaves the right side active.
  const std::vector<Press> presses = {
      {zv::Key::D, true, 0},       // the right side while the left is active
      {zv::Key::D, false, 0},      //
      {zv::Key::A, true, 1},       // the left side
      {zv::Key::A, true, 1},       // auto-repeat of the held key
      {zv::Key::Right, true, 2},   // the right side
      {zv::Key::Right, false, 2},  //
      {zv::Key::Left, true, 3},    // the left side again
  };
  for (const Press& press : presses) {
    events.PostKey(press.key, press.down);
    driver_.RunFrames(1);
    EXPECT_EQ(level->score, press.score) << static_cast<int>(press.key) << " " << press.down;
  }
  EXPECT_FALSE(level->isLeft);
}

TEST_F(SlipSpeedTest, AKeyThatScoresMakesTheRunAKeyboardRunUntilTheNextStart) {
  Level* level = MakeLevel();
  auto& events = zv::EventSystem::Instance();
  // Finger slides and a key of the dark side leave the run a touch run.
  zv::Input::SetAxisOverride(Level::kLeftAxis, kDown);
  driver_.RunFrames(1);
  // Ends the finger slide, so that from here on only the keys can score.
  zv::Input::ClearAxisOverride(Level::kLeftAxis);
  events.PostKey(zv::Key::A, true);
  driver_.RunFrames(1);
  events.PostKey(zv::Key::A, false);
  driver_.RunFrames(1);
  ASSERT_EQ(level->score, 1);
  // A was pressed while the right side was active, so it neither scored nor changed the kind of
  // run.
  EXPECT_EQ(level->runInput, RunInput::Pointer);
  events.PostKey(zv::Key::D, true);
  driver_.RunFrames(1);
  ASSERT_EQ(level->score, 2);
  EXPECT_EQ(level->runInput, RunInput::Keyboard);
  level->GameStart();
  EXPECT_EQ(level->runInput, RunInput::Pointer);
}

TEST_F(SlipSpeedTest, TheClockEndsTheTestAndSlidesStopCounting) {
  Level* level = MakeLevel(1.0f);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->done; }, 2.0));
  zv::Input::SetAxisOverride(Level::kLeftAxis, kDown);
  // The first of these frames would already score if the level were still counting.
  driver_.RunFrames(3);
  EXPECT_EQ(level->score, 0);
  EXPECT_TRUE(level->isLeft);
  // The run is recorded once, and the frames after the end add no second record.
  EXPECT_EQ(Item(kLevelName).saveData.playCount, 1);
}

TEST_F(SlipSpeedTest, ShippedTuningIsTheTenSecondsOfTheScoreTable) {
  const SlipSpeedTuning tuning = LoadSlipSpeedTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_FLOAT_EQ(tuning.timeLimit, 10.0f);
  EXPECT_EQ(tuning.lifeMax, 0);
  // Only the sign is checked, so the distance can be retuned without touching this test, unlike
  // the time limit.
  EXPECT_GT(tuning.validDistance, 0.0f);
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Teach/滑动速度.prefab"));
}

struct RepairCase {
  const char* name;
  const char* text;
  const char* field;
  float timeLimit;
  float validDistance;
};

void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << c.name;
}

class SlipSpeedRepairTest : public SlipSpeedTest,
                            public ::testing::WithParamInterface<RepairCase> {};

// Every reported error must name both the tuning path and the expected field, so a complaint about
// some other field fails the case as well.
TEST_P(SlipSpeedRepairTest, UnplayableValuesAreMendedAndNamed) {
  const RepairCase& c = GetParam();
  const SlipSpeedTuning tuning = ParseSlipSpeedTuning(c.text);
  EXPECT_FLOAT_EQ(tuning.timeLimit, c.timeLimit);
  EXPECT_FLOAT_EQ(tuning.validDistance, c.validDistance);
  ASSERT_FALSE(errors_.empty());
  for (const std::string& error : errors_) {
    EXPECT_NE(error.find(kSlipSpeedTuningPath), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

// Zero and negative distances fall back to 15, while 5000 is cut to 1920. The first three cases
// give no timeLimit and get 10 without a complaint; Untimed keeps its valid distance of 20 while
// its time limit is mended.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlipSpeedRepairTest,
    ::testing::Values(
        RepairCase{"ZeroDistance", R"({"validDistance": 0})", "validDistance", 10.0f, 15.0f},
        RepairCase{"NegativeDistance", R"({"validDistance": -4})", "validDistance", 10.0f, 15.0f},
        RepairCase{"BeyondTheScreen", R"({"validDistance": 5000})", "validDistance", 10.0f,
                   1920.0f},
        RepairCase{"Untimed", R"({"timeLimit": 0, "validDistance": 20})", "timeLimit", 10.0f,
                   20.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
