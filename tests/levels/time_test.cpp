/*
 * Runs the stopwatch level frame by frame, stops it by click, pointer or space bar, and checks the
 * shown time, the points and that the run ends once. Frames have a fixed length, so frame counts
 * stand for times: 600 frames are 10 s. Points are given at the stop, while the end follows about
 * 2 s later, and the events for both are collected in the fixture. The last tests check that a
 * press counts from its own time within a frame.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/input/event_system.h"
#include "engine/input/ui_raycaster.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "level_fixture.h"
#include "levels/kit/press_pad.h"
#include "levels/time/level_object_time.h"
#include "levels/time/time_config.h"

namespace {

using Level = LevelObject_Time;

constexpr const char* kLevelName = "时间精准";
constexpr double kFrame = zv::HeadlessDriver::kFrameDelta;

class TimeTest : public leveltest::LevelTest {
 protected:
  // The default curve gives 100 points for no error and falls in a straight line to 0 at an error
  // of 1 s.
  Level* MakeLevel(std::vector<std::array<float, 2>> curve = {{0.0f, 100.0f}, {1.0f, 0.0f}}) {
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.scoreCurve = std::move(curve);
      // The handlers write into the fixture, so it must outlive the events of the level.
      lo.events.OnScoreAdded.Add([this](int points) { scores_.push_back(points); });
      lo.events.OnDone.Add([this] { ++ends_; });
    });
    EXPECT_TRUE(level);
    return level;
  }

  std::string Shown(const Level* level) const { return level->timeText->text(); }

  // Keeps each award in order, so scoring twice would show up as an extra element.
  std::vector<int> scores_;
  int ends_ = 0;
};

TEST_F(TimeTest, TemplateRegistersWithItsStopwatchAndTutorial) {
  Level* level = MakeLevel();
  ASSERT_TRUE(level->timeText && level->timeTweem && level->stopButton);
  EXPECT_EQ(Shown(level), "00:00:00");
  // The tween stays off while the clock runs; the stop turns it on.
  EXPECT_FALSE(level->timeTweem->isActiveAndEnabled());
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/Time.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/时间精准.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
  EXPECT_TRUE(errors_.empty()) << FirstError();
}

TEST_F(TimeTest, ShippedTuningLoadsCleanlyWithTheScoreTablesCurve) {
  const TimeConfig tuning = LoadTimeConfig();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_FLOAT_EQ(tuning.targetTime, 10.0f);
  EXPECT_FLOAT_EQ(tuning.doneDelay, 2.0f);
  EXPECT_EQ(tuning.timeLimit, 0.0f);
  // 100 - 100 x |error|, 0 from 1 s.
  for (float error : {0.0f, 0.02f, 0.25f, 0.5f, 0.99f, 1.0f, 3.0f})
    EXPECT_NEAR(EvaluateScoreCurve(tuning.scoreCurve, error),
                std::max(0.0f, 100.0f - 100.0f * error), 1e-3f)
        << error;
}

TEST_F(TimeTest, RepairsAnUnusableCurve) {
  // The second curve has two points, but its errors run backwards from 1 to 0. Either text brings
  // back the whole default curve, not a partly mended one.
  for (const char* text : {R"({"scoreCurve": []})", R"({"scoreCurve": [[1, 0], [0, 100]]})"}) {
    // Cleared so that each text has to raise an error of its own.
    errors_.clear();
    const TimeConfig tuning = ParseTimeConfig(text);
    EXPECT_EQ(tuning.scoreCurve, TimeConfig{}.scoreCurve) << text;
    EXPECT_FALSE(errors_.empty()) << text;
  }
}

// Worked example: 570 frames are 9.5 s, which is 0.5 s off the 10 s target, so the stop earns 100
// - 50 = 50 points and shows 9:50:0.
struct StopCase {
  int frames;
  int points;
  const char* stopped;
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.frames << " frames";
}

class TimeStopTest : public TimeTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(TimeStopTest, ScoresTheStopOnceAndEndsTwoSecondsLater) {
  const StopCase& c = GetParam();
  Level* level = MakeLevel();
  driver_.RunFrames(c.frames);
  level->Click();
  EXPECT_TRUE(level->isClick);
  EXPECT_EQ(Shown(level), c.stopped);
  EXPECT_TRUE(level->timeTweem->isActiveAndEnabled());
  EXPECT_EQ(scores_, std::vector<int>{c.points});
  // A second press, by button or key, changes nothing; the frozen clock stays.
  level->Click();
  zv::EventSystem::Instance().PostKey(zv::Key::Space, true);
  driver_.RunFrames(60);
  EXPECT_EQ(scores_, std::vector<int>{c.points});
  EXPECT_EQ(Shown(level), c.stopped);
  EXPECT_EQ(ends_, 0);
  // The 60 frames above make 1 s since the stop; 1.1 s more gives 2.1 s, just past the delay of 2
  // s.
  driver_.Advance(1.1);
  EXPECT_EQ(ends_, 1);
  EXPECT_TRUE(level->done);
  EXPECT_EQ(level->score, c.points);
}

INSTANTIATE_TEST_SUITE_P(Stops, TimeStopTest,
                         ::testing::Values(StopCase{600, 100, "10:0:0"},
                                           StopCase{570, 50, "9:50:0"},
                                           StopCase{630, 50, "10:50:0"}, StopCase{60, 0, "1:0:0"}));

TEST_F(TimeTest, RunningDisplayIsPaddedAndStoppedDisplayIsPlain) {
  struct Case {
    float seconds;
    const char* running;
    const char* stopped;
  };
  // The parts are seconds, hundredths and hundredths of a hundredth, so 12.3456 gives 12, 34 and
  // 56. As a float, 9.98 lies slightly below its decimal value, so cutting off digits would show
  // 97 and 99 instead of 98 and 0.
  for (const Case& c : {Case{5.05f, "05:05:00", "5:5:0"}, Case{9.98f, "09:98:00", "9:98:0"},
                        Case{12.3456f, "12:34:56", "12:34:56"}, Case{0.0f, "00:00:00", "0:0:0"}}) {
    EXPECT_EQ(Level::FormatTime(c.seconds, true), c.running) << c.seconds;
    EXPECT_EQ(Level::FormatTime(c.seconds, false), c.stopped) << c.seconds;
  }
  Level* level = MakeLevel();
  // 303 frames at 1/60 s are 5.05 s.
  driver_.RunFrames(303);
  EXPECT_EQ(Shown(level), "05:05:00");
}

TEST_F(TimeTest, ScoreIsTheCurveValueTruncated) {
  // The curve is flat, so the stop time has no influence: 2.9 becomes 2, where rounding would give
  // 3.
  Level* level = MakeLevel({{0.0f, 2.9f}, {5.0f, 2.9f}});
  driver_.RunFrames(600);
  level->Click();
  EXPECT_EQ(scores_, std::vector<int>{2});
}

TEST_F(TimeTest, TheClockOfALevelWithATimeLimitEndsItWithoutAStop) {
  Level* level = LevelTest::MakeLevel<Level>(kLevelName, [this](Level& lo) {
    lo.timeLimit = 3.0f;
    lo.events.OnDone.Add([this] { ++ends_; });
  });
  driver_.Advance(3.1);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(level->score, 0);
  // A press after the end must be refused, so isClick stays false.
  level->Click();
  EXPECT_FALSE(level->isClick);
}

// A stop that lands while the result wait runs past the clock's end is recorded once.
TEST_F(TimeTest, ClockEndingDuringTheWaitRecordsOnce) {
  Level* level = LevelTest::MakeLevel<Level>(kLevelName, [this](Level& lo) {
    lo.timeLimit = 11.0f;
    lo.events.OnDone.Add([this] { ++ends_; });
  });
  // The stop comes at 10 s and its end is due at 12 s, but the clock runs out at 11 s, in between.
  driver_.RunFrames(600);
  level->Click();
  driver_.Advance(1.2);
  EXPECT_EQ(ends_, 1);
  // Lets game time pass in the next 2 s, up to about 13.2 s, so an end still waiting for 12 s
  // would fire and be counted.
  zv::Engine::Instance().SetTimeScale(1.0);
  driver_.Advance(2.0);
  EXPECT_EQ(ends_, 1);
}

// The stop counts at the moment of the press, not at the frame that handles it.
class TimeEventTest : public TimeTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Runs 599 frames, presses `after` seconds into the next frame's interval and returns
  // the stopwatch's stop time.
  float StopWithin(double after) {
    Level* level = MakeLevel();
    driver_.RunFrames(599);
    // Age counts back from the end of the coming frame: for 5 ms into a frame of 16.7 ms it is
    // about 11.7 ms, and for 0 it is the whole frame.
    const double age = kFrame - after;
    // True presses the stop button by pointer, false presses the space bar.
    if (GetParam()) {
      zv::Node* stop = level->stopButton->node();
      const zv::Vec2 at = zv::UiRaycaster::ScreenCenter(*stop);
      zv::EventSystem::Instance().PostPointerDown(0, at, age);
      zv::EventSystem::Instance().PostPointerUp(0, at, age);
    } else {
      zv::EventSystem::Instance().PostKey(zv::Key::Space, true, age);
      zv::EventSystem::Instance().PostKey(zv::Key::Space, false, age);
    }
    driver_.RunFrames(1);
    EXPECT_TRUE(level->isClick);
    const float stopped = level->timer;
    // The test calls this twice, so the first level has to go before the second one receives its
    // press.
    zv::Scene::Destroy(level->node());
    driver_.RunFrames(1);
    return stopped;
  }
};

TEST_P(TimeEventTest, PressFiveMillisecondsIntoAFrameStopsFiveMillisecondsLater) {
  OpenDisplay();
  const float atFrameStart = StopWithin(0.0);
  const float later = StopWithin(0.005);
  EXPECT_NEAR(atFrameStart, 599.0 * kFrame, 1e-4);
  // The tolerance of 1 ms is far below a frame, so stops rounded to frames, which would differ by
  // 0 here, fail.
  EXPECT_NEAR(later - atFrameStart, 0.005, 0.001);
}

INSTANTIATE_TEST_SUITE_P(ByPointerAndBySpace, TimeEventTest, ::testing::Bool());

}  // namespace
