/*
 * Plays the rhythm level built from its template and checks how taps are matched to beats, scored,
 * drawn and brought to an end. The fixture writes a small tuning into the prefab's controller,
 * makes the level, listens to its events and notes the start time. Beat k falls k intervals after
 * that start, so a test runs frames to a chosen moment, taps there and compares the recorded
 * offsets. A second fixture posts input events through the headless driver to check which moment a
 * tap is credited with.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/ui_raycaster.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "engine/world/line_renderer.h"
#include "level_fixture.h"
#include "levels/kit/press_pad.h"
#include "levels/rhythm/level_object_rhythm.h"
#include "levels/rhythm/rhythm_config.h"
#include "levels/rhythm/rhythm_game_scene_controller.h"
#include "ui/common_game_ui.h"

namespace {

using Level = LevelObject_Rhythm;
using Controller = RhythmGameSceneController;

constexpr const char* kLevelName = "节奏精准";
// Frames of 1/64 s and a beat of 0.5 s add up exactly, so a tap can land on the very
// moment of a beat or of half an interval.
constexpr double kStep = 1.0 / 64.0;
// A missed beat is recorded as a whole interval, so kBeat among expected click times means a miss,
// while kNoTap marks a beat that is still open.
constexpr float kBeat = 0.5f;
constexpr float kNoTap = Controller::kNoTap;

// Tests name the fields they change, in declaration order as designated initialisers require; the
// others keep these defaults.
struct Beats {
  float biteTime = kBeat;
  int biteCount = 6;
  int testCount = 0;
  std::vector<RhythmConfig> configs = RhythmTuning{}.configs;
};

struct Timed {
  int index;
  double at;
};
struct Scored {
  int index;
  int points;
  bool operator==(const Scored&) const = default;
};

class RhythmTest : public leveltest::LevelTest {
 protected:
  // Hides the base template of the same name, hence the qualified call. The tuning has to be in
  // the prefab's controller before Init, while the listeners go on the level's own controller
  // afterwards, with no frame run in between.
  Level* MakeLevel(const Beats& setup = {}) {
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      auto* c = lo.scenePrefab ? lo.scenePrefab->GetComponent<Controller>() : nullptr;
      // A failure here returns from the lambda alone; the level is still built and initialised.
      ASSERT_TRUE(c);
      c->biteTime = setup.biteTime;
      c->biteCount = setup.biteCount;
      c->testCount = setup.testCount;
      c->configs = setup.configs;
      lo.events.OnDone.Add([this] { ++ends_; });
    });
    EXPECT_TRUE(level);
    if (Controller* c = level ? C(level) : nullptr) {
      c->OnBeat.Add([this](int index, double at) { beats_.push_back({index, at}); });
      c->OnBeatSound.Add([this](int index, double at) { sounds_.push_back({index, at}); });
      c->OnBeatScored.Add([this](int index, int points) { scored_.push_back({index, points}); });
    }
    // No frame has run since Init, so this is the zero that tap times and expected beat times
    // count from.
    start_ = Now();
    return level;
  }

  static Controller* C(Level* level) { return level->sceneController.get(); }
  static double Now() { return zv::Engine::Instance().time().time; }
  static void Step(int frames, double dt = kStep) {
    for (int i = 0; i < frames; ++i) zv::Engine::Instance().Frame(dt);
  }
  // Runs frames up to this many seconds after the start and taps there.
  void TapAt(Level* level, double t) {
    while (Now() - start_ + 1e-12 < t) Step(1);
    // The tap carries its exact time instead of the frame's. The tiny margin in the loop keeps
    // rounding of the clock from costing an extra frame.
    level->ClickAt(start_ + t);
  }

  double start_ = 0.0;
  // MakeLevel does not clear these lists, so a test that makes several levels finds the events of
  // all of them in one list.
  std::vector<Timed> beats_;
  std::vector<Timed> sounds_;
  std::vector<Scored> scored_;
  int ends_ = 0;
};

// The test library finds this by argument lookup, so it must stay in the namespace of Scored;
// failures then print beats and points instead of raw bytes.
void PrintTo(const Scored& s, std::ostream* os) {
  *os << "beat " << s.index << ": " << s.points;
}

TEST_F(RhythmTest, TemplateBuildsTheWorldAndRegisters) {
  Level* level = MakeLevel({.biteCount = 8, .testCount = 3});
  Controller* c = C(level);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->levelObject.get(), level);
  EXPECT_EQ(c->clickTimes, std::vector<float>(8, kNoTap));
  EXPECT_EQ(c->linePoints.size(), 8u);
  for (const auto& point : c->linePoints) EXPECT_FALSE(point->activeSelf());
  zv::Node* marks = c->targetPointPrefab->parent();
  ASSERT_TRUE(marks->FindChild("Mark7"));
  // Marks stand 6 units apart by beat index: mark 7 is at 42, and with 3 practice beats the red
  // line is at 18, on the first scoring beat.
  EXPECT_EQ(marks->FindChild("Mark7")->localPosition().x, 6.0f * 7.0f);
  EXPECT_TRUE(marks->FindChild("Mark7")->activeSelf());
  EXPECT_EQ(c->redLine->localPosition().x, 6.0f * 3.0f);
  EXPECT_EQ(CommonGameUI::Of(level)->scoreText->text(), "红线后开始统计分数");
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/Rhythm.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/节奏精准.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
  EXPECT_TRUE(errors_.empty()) << FirstError();
}

TEST_F(RhythmTest, ShippedTuningAgreesWithTheScoreTable) {
  const RhythmTuning tuning = LoadRhythmTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_FLOAT_EQ(tuning.biteTime, 0.6f);
  EXPECT_EQ(tuning.biteCount - tuning.testCount, 16);
  EXPECT_EQ(tuning.timeLimit, 0.0f);
  // Here x is the offset as a share of the interval. Its sign does not matter and a window
  // excludes its own bound: 0.059 early earns 3, exactly 0.06 earns 2.
  struct Case {
    float x;
    int points;
  };
  // 6 % / 15 % / 30 % of the beat score 3 / 2 / 1, anything else (a miss: 1) 0.
  for (const Case& c :
       {Case{0.0f, 3}, Case{-0.059f, 3}, Case{0.06f, 2}, Case{0.149f, 2}, Case{-0.15f, 1},
        Case{0.299f, 1}, Case{0.3f, 0}, Case{-0.7f, 0}, Case{1.0f, 0}})
    EXPECT_EQ(Controller::WindowScore(tuning.configs, c.x), c.points) << c.x;
}

TEST_F(RhythmTest, WindowLookUpTakesTheLeadingRunOnly) {
  // Not narrowing: the scan stops at the first window that misses.
  const std::vector<RhythmConfig> table{{0.3f, 1}, {0.5f, 2}, {0.1f, 5}};
  // 0.05 passes all three windows and takes the last, 5. 0.2 passes two and takes 2. 0.4 already
  // misses the first window, so the 0.5 one is not reached and the first entry's points stand, as
  // they do for 0.9.
  struct Case {
    float x;
    int points;
  };
  for (const Case& c : {Case{0.05f, 5}, Case{0.2f, 2}, Case{0.4f, 1}, Case{0.9f, 1}})
    EXPECT_EQ(Controller::WindowScore(table, c.x), c.points) << c.x;
  // An empty table would leave the look-up without a first entry to fall back on; parsing puts the
  // default windows in its place and logs the problem.
  EXPECT_EQ(ParseRhythmTuning(R"({"configs": []})").configs, RhythmTuning{}.configs);
  EXPECT_FALSE(errors_.empty());
}

struct TapCase {
  const char* name;
  std::vector<double> taps;  // seconds after the start
  std::vector<float> clickTimes;
};

void PrintTo(const TapCase& c, std::ostream* os) {
  *os << c.name;
}

class RhythmTapTest : public RhythmTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(RhythmTapTest, RecordsEachTapOnItsBeat) {
  const TapCase& c = GetParam();
  // The beats are at 0, 0.5 and 1.0 s, and the last interval runs to 1.5 s.
  Level* level = MakeLevel({.biteCount = 3});
  for (double t : c.taps) TapAt(level, t);
  EXPECT_EQ(C(level)->clickTimes, c.clickTimes);
}

// A tap belongs to the nearer beat, and the exact middle goes to the next. If the beat just past
// is taken, the tap moves on: after 0.125 fills beat 0, 0.1875 is recorded as 0.1875 - 0.5 =
// -0.3125 on beat 1. At 1.3125 the next beat would be the fourth of three, so nothing is recorded.
// Case names become test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Taps, RhythmTapTest,
    ::testing::Values(
        TapCase{"HalfAnIntervalIsEarlyOnTheNextBeat", {0.25}, {kNoTap, -0.25f, kNoTap}},
        TapCase{"TwoTapsInTheFirstHalf", {0.125, 0.1875}, {0.125f, -0.3125f, kNoTap}},
        TapCase{"LateOnTheCurrentBeat", {0.5 + 0.0625}, {kBeat, 0.0625f, kNoTap}},
        TapCase{"SecondTapForARecordedBeatIsIgnored", {0.375, 0.4375}, {kNoTap, -0.125f, kNoTap}},
        TapCase{"SecondHalfOfTheLastIntervalIsIgnored",
                {1.0 + 0.0625, 1.0 + 0.3125},
                {kBeat, kBeat, 0.0625f}},
        TapCase{"OnTheBeatItself", {0.5, 1.0}, {kBeat, 0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RhythmTest, PracticeBeatsNeverScoreAndShowOnlyAtTheNextBeat) {
  Level* level = MakeLevel({.biteCount = 5, .testCount = 2});
  Controller* c = C(level);
  TapAt(level, 0.5 + 0.015625);  // late on practice beat 1
  EXPECT_EQ(c->clickTimes[1], 0.015625f);
  EXPECT_FALSE(c->linePoints[1]->activeSelf());
  TapAt(level, 1.0 + 0.015625);  // late on scoring beat 2: drawn at once
  EXPECT_TRUE(c->linePoints[1]->activeSelf());
  EXPECT_TRUE(c->linePoints[2]->activeSelf());
  // Height is the offset times 18 over the interval: 0.015625 * 18 / 0.5 = 0.5625. The missed beat
  // 0 would reach 18 and is cut to 6.
  EXPECT_EQ(c->linePoints[2]->localPosition(), (zv::Vec2{12.0f, 0.015625f * 18.0f / kBeat}));
  EXPECT_EQ(c->lineRenderer->points().size(), 3u);
  // A missed practice beat 0 lies at the top of the graph, clamped.
  EXPECT_EQ(c->linePoints[0]->localPosition(), (zv::Vec2{0.0f, 6.0f}));
  // The offset is 3.125 % of the interval, inside the 6 % window, so it earns 3. Practice beats 0
  // and 1 raise no score event.
  EXPECT_EQ(scored_, (std::vector<Scored>{{2, 3}}));
  EXPECT_EQ(level->score, 3);
}

TEST_F(RhythmTest, AMissedBeatScoresTheTablesFirstEntry) {
  struct Case {
    std::vector<RhythmConfig> table;
    int points;
  };
  // A miss looks up x = 1, outside both windows, so the first entry decides: 0 points in one
  // table, 1 in the other.
  for (const Case& t : {Case{{{0.5f, 0}, {0.1f, 3}}, 0}, Case{{{0.5f, 1}, {0.1f, 3}}, 1}}) {
    Level* level = MakeLevel({.biteCount = 3, .configs = t.table});
    // 40 frames are 0.625 s: beat 0 was settled when beat 1 came at 0.5 s, and beat 1 is still
    // open, so exactly one miss has been scored.
    Step(40);  // past beat 0, unplayed
    EXPECT_EQ(C(level)->clickTimes[0], kBeat);
    EXPECT_EQ(level->score, t.points);
    // Once a beat has been scored the slot shows the score, none earned included.
    EXPECT_EQ(CommonGameUI::Of(level)->scoreText->text(), std::to_string(t.points));
    zv::Scene::Destroy(level->node());
    Step(1);
  }
}

TEST_F(RhythmTest, MarksScrollFromTheFourthBeatWhateverThePractice) {
  for (int practice : {0, 6}) {
    Level* level = MakeLevel({.biteCount = 10, .testCount = practice});
    zv::Node* line = C(level)->lineParent.get();
    const float x0 = line->localPosition().x;
    Step(4 * 32);  // exactly four intervals
    EXPECT_EQ(line->localPosition().x, x0) << practice;
    // 16 frames are 0.25 s, half an interval, which moves the marks half their spacing of 6.
    Step(16);  // half an interval more
    EXPECT_FLOAT_EQ(line->localPosition().x, x0 - 3.0f) << practice;
    zv::Scene::Destroy(level->node());
    Step(1);
  }
}

TEST_F(RhythmTest, EndsAfterTheLastBeatWithTheSlideAndTheFreeze) {
  Level* level = MakeLevel({.biteCount = 3});
  TapAt(level, 0.5);
  TapAt(level, 1.0);
  // The taps have used 64 frames; 33 more end one frame past 1.5 s, where the last interval
  // closes.
  Step(3 * 32 + 1 - 64);
  Controller* c = C(level);
  EXPECT_TRUE(c->isEnd);
  // Taps after the end only make sound.
  level->Click();
  EXPECT_EQ(c->clickTimes, (std::vector<float>{kBeat, 0.0f, 0.0f}));
  // A little over two seconds later the slide has finished and the freeze has begun, but OnDone
  // has not been raised yet.
  Step(2 * 64 + 2);
  EXPECT_FLOAT_EQ(c->lineParent->localPosition().x, 1.0f);
  EXPECT_TRUE(level->ending());
  EXPECT_EQ(ends_, 0);
  EXPECT_EQ(zv::Engine::Instance().timeScale(), 0.0);
  // Game time stands still now, so the ending has to advance on frames whose scaled time is zero.
  Step(90);
  EXPECT_EQ(ends_, 1);
  EXPECT_TRUE(level->done);
  // Two exact taps earn 3 each and the missed beat 0 adds nothing.
  EXPECT_EQ(level->score, 6);
  // The close button during the freeze or after it does not record again.
  level->OnDone();
  Step(100);
  EXPECT_EQ(ends_, 1);
}

// The beat clock keeps every beat on its exact time under an uneven frame clock, and the
// beat sound is started for that time.
TEST_F(RhythmTest, HundredBeatsUnderAJitteryClockEndWithinAMillisecondOfSixtySeconds) {
  MakeLevel({.biteTime = 0.6f, .biteCount = 100});
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> delta(0.008, 0.040);
  // The fixed seed repeats the same uneven frames on each run. The time limit and the time scale
  // check end the loop if the beats stop coming.
  while (beats_.size() < 100 && Now() - start_ < 70.0 && zv::Engine::Instance().timeScale() > 0.0)
    zv::Engine::Instance().Frame(delta(rng));
  ASSERT_EQ(beats_.size(), 100u);
  // The 100th beat is the end of the last interval, 100 * 0.6 s. The tolerance also covers 0.6f
  // not being exactly 0.6.
  EXPECT_NEAR(beats_.back().at - start_, 60.0, 0.001);
  ASSERT_EQ(sounds_.size(), 100u);
  for (std::size_t k = 0; k < 100; ++k) {
    EXPECT_EQ(sounds_[k].index, static_cast<int>(k + 1));
    EXPECT_NEAR(sounds_[k].at - start_, 0.6 * static_cast<double>(k + 1), 0.001) << k;
  }
}

// A tap counts at the moment of the input, not at the frame that handles it.
class RhythmEventTest : public RhythmTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Runs 40 frames of 1/60 s (beat 1 is at 36), taps `after` seconds into the next frame's
  // interval, and returns the offset recorded for beat 1.
  float OffsetWithin(double after) {
    Level* level = MakeLevel({.biteTime = 0.6f, .biteCount = 4});
    driver_.RunFrames(40);
    // The age counts back from the end of the frame about to run. With `after` 0 the tap is a full
    // frame old and falls at 40/60 s, 4/60 s after beat 1; with 0.005 it falls 5 ms later.
    const double age = zv::HeadlessDriver::kFrameDelta - after;
    // True taps the pad by pointer, false presses Space; both must give the same offsets.
    if (GetParam()) {
      const zv::Vec2 at = zv::UiRaycaster::ScreenCenter(*level->tapPad->node());
      zv::EventSystem::Instance().PostPointerDown(0, at, age);
      zv::EventSystem::Instance().PostPointerUp(0, at, age);
    } else {
      zv::EventSystem::Instance().PostKey(zv::Key::Space, true, age);
      zv::EventSystem::Instance().PostKey(zv::Key::Space, false, age);
    }
    driver_.RunFrames(1);
    const float offset = C(level)->clickTimes[1];
    zv::Scene::Destroy(level->node());
    driver_.RunFrames(1);
    return offset;
  }
};

TEST_P(RhythmEventTest, TapFiveMillisecondsIntoAFrameIsFiveMillisecondsLater) {
  // Must come before the level is made, so that the level goes under the canvas and the pad has a
  // place on the screen.
  OpenDisplay();
  const float atFrameStart = OffsetWithin(0.0);
  const float later = OffsetWithin(0.005);
  EXPECT_NEAR(atFrameStart, 4.0 / 60.0, 1e-4);
  EXPECT_NEAR(later - atFrameStart, 0.005, 0.001);
}

INSTANTIATE_TEST_SUITE_P(ByPointerAndBySpace, RhythmEventTest, ::testing::Bool());

}  // namespace
