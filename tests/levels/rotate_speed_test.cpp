/*
 * Turns the dial of the rotation level and checks the turns scored, the pitch of the whirr,
 * dragging and the clock. Scoring and pitch tests set the dial's angle directly and run one frame
 * for each angle, because the level judges the dial by what it finds in each frame; drag tests
 * open a display and post pointer events instead. Angles grow counter-clockwise from 0 at the top,
 * so 0 and 360 are the same position and comparisons must allow for the wrap.
 */
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/input/event_system.h"
#include "engine/input/ui_raycaster.h"
#include "level_fixture.h"
#include "levels/rotate_speed/level_object_rotate_speed.h"
#include "levels/rotate_speed/rotate_speed_config.h"
#include "services/audio_manager.h"

namespace {

using Level = LevelObject_RotateSpeed;

constexpr const char* kLevelName = "旋转速度";

class RotateSpeedTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The audio manager lives inside the base fixture's set-up: it is made after the engine is
    // fresh and dropped before the base tears down.
    audio_ = std::make_unique<AudioManager>();
    audio_->Init();
  }
  void TearDown() override {
    audio_.reset();
    LevelTest::TearDown();
  }

  // The level from its template, untimed unless a clock is given, with a whirr to play.
  Level* MakeLevel(float timeLimit = 0.0f) {
    // The clock is set directly on the level, past the tuning parser, which is why 0 can mean
    // untimed here although the parser replaces it.
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.timeLimit = timeLimit;
      // The template's own clip is kept if there is one. Otherwise 1000 silent samples stand in,
      // so that playing and pitch can be observed.
      if (!lo.clickAudio.audioClip)
        lo.clickAudio.audioClip =
            zv::AudioClip::FromSamples("whirr", std::vector<std::int16_t>(1000, 0), 1, 1000);
    });
    EXPECT_TRUE(level && level->rotateObject);
    return level;
  }

  // Sets the dial to each angle in turn, one frame each.
  void TurnThrough(Level* level, const std::vector<float>& angles) {
    // Without a frame after each angle the level would see just the last one, and the path the
    // dial took would be lost.
    for (float angle : angles) {
      level->rotateObject->SetRotation(angle);
      driver_.RunFrames(1);
    }
  }

  std::unique_ptr<AudioManager> audio_;
};

// Angles from `from` to `to` in steps of `step` degrees, both ends included.
std::vector<float> Sweep(float from, float to, float step) {
  // Expects a positive step; a step of zero would not end. Equal ends give a single angle.
  std::vector<float> angles;
  const float dir = to >= from ? 1.0f : -1.0f;
  // `dir * (to - a)` is the distance still to go in either direction. The small negative bound
  // keeps the end angle in when repeated adding overshoots it slightly: 360 down to 0 by 10 gives
  // 37 angles.
  for (float a = from; dir * (to - a) >= -1e-3f; a += dir * step) angles.push_back(a);
  return angles;
}

// Parts are put end to end and a shared angle at a seam is kept twice, which is just a frame
// without movement. From 0 to 360 at a seam is no movement either.
std::vector<float> Join(std::vector<std::vector<float>> parts) {
  std::vector<float> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct TurnCase {
  const char* name;
  std::vector<float> angles;
  int score;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class RotateSpeedTurnTest : public RotateSpeedTest,
                            public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateSpeedTurnTest, CountsTurnsThatComeBackFromTheOtherSide) {
  // Untimed, so that the clock cannot end a long sweep before its last angle.
  Level* level = MakeLevel();
  TurnThrough(level, GetParam().angles);
  EXPECT_EQ(level->score, GetParam().score);
}

// A turn needs the dial to leave the top on one side and come back from the other. HalfTurnAndBack
// passes the bottom at 180 but returns the way it left, so it earns nothing. In SweptOverTheTop
// the step from 320 to 40 has no frame at the top, so no return is seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotateSpeedTurnTest,
    ::testing::Values(
        // Counter-clockwise: angles rise from 0 past 30, round through 180 and back.
        TurnCase{"CounterClockwise", Sweep(0.0f, 360.0f, 10.0f), 1},
        TurnCase{"Clockwise", Sweep(360.0f, 0.0f, 10.0f), 1},
        TurnCase{"TwoTurnsClockwise",
                 Join({Sweep(360.0f, 0.0f, 10.0f), Sweep(360.0f, 0.0f, 10.0f)}), 2},
        // Out to the left and back from the left, out to the right and back from the right.
        TurnCase{"WobbleLeft", Join({Sweep(0.0f, 90.0f, 10.0f), Sweep(90.0f, 0.0f, 10.0f)}), 0},
        TurnCase{"WobbleRight", Join({Sweep(360.0f, 250.0f, 10.0f), Sweep(250.0f, 360.0f, 10.0f)}),
                 0},
        TurnCase{"HalfTurnAndBack", Join({Sweep(0.0f, 200.0f, 10.0f), Sweep(200.0f, 0.0f, 10.0f)}),
                 0},
        // A sweep over the whole top zone between two frames is never seen there.
        TurnCase{"SweptOverTheTop", {0.0f, 40.0f, 90.0f, 180.0f, 270.0f, 320.0f, 40.0f, 90.0f}, 0},
        // The dial starts on the top: its first entry scores nothing.
        TurnCase{"FirstEntry", {0.0f, 10.0f, 20.0f}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The pitch is compared only when the whirr is expected to play; in the silent cases its value is
// not used.
struct PitchCase {
  const char* name;
  float degreesPerFrame;
  bool playing;
  float pitch;
};

void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << c.name;
}

class RotateSpeedPitchTest : public RotateSpeedTest,
                             public ::testing::WithParamInterface<PitchCase> {};

// Pitch rises in a line from 0.5 at rest to 3 at 3600 degrees a second, then stays there. 30
// degrees a frame is 1800 a second: 0.5 + 2.5 * 1800 / 3600 = 1.75. At 0.1 a frame the speed is 6
// a second, under the limit of 10, and the whirr stops.
TEST_P(RotateSpeedPitchTest, WhirrFollowsTheAngularSpeed) {
  const PitchCase& c = GetParam();
  Level* level = MakeLevel();
  level->clickAudio.Play();
  ASSERT_TRUE(level->clickAudio.IsPlaying());
  float angle = 0.0f;
  for (int i = 0; i < 30; ++i) {
    // Wrapping keeps the angle below 360, so the faster cases also cross the top; 330 to 0 must
    // still count as 30 degrees.
    angle = std::fmod(angle + c.degreesPerFrame, 360.0f);
    level->rotateObject->SetRotation(angle);
    driver_.RunFrames(1);
    // Silence has to come within the first slow frame, so one frame is enough for these cases.
    if (!c.playing) break;
  }
  EXPECT_EQ(level->clickAudio.IsPlaying(), c.playing);
  if (c.playing) {
    EXPECT_NEAR(level->clickAudio.speed, c.pitch, 0.01f);
  }
}

// At 60 frames a second: 1 degree a frame is 60 degrees a second.
INSTANTIATE_TEST_SUITE_P(Cases, RotateSpeedPitchTest,
                         ::testing::Values(PitchCase{"HalfOfFull", 30.0f, true, 1.75f},
                                           PitchCase{"Full", 60.0f, true, 3.0f},
                                           PitchCase{"BeyondFullKeepsTheCap", 150.0f, true, 3.0f},
                                           PitchCase{"SlowestHeard", 0.5f, true,
                                                     0.5f + 2.5f / 120.0f},
                                           PitchCase{"BelowTenIsSilent", 0.1f, false, 0.0f},
                                           PitchCase{"StillIsSilent", 0.0f, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RotateSpeedTest, SpinningAgainStartsTheWhirrAndACrossingOfTheTopIsNoJump) {
  Level* level = MakeLevel();
  // Nothing plays yet, and the test does not call Play: the turning itself has to start the sound.
  ASSERT_FALSE(level->clickAudio.IsPlaying());
  // Slowly across the top, 2 degrees a frame (120 degrees a second).
  TurnThrough(level, {354.0f, 356.0f, 358.0f, 0.0f, 2.0f, 4.0f});
  EXPECT_TRUE(level->clickAudio.IsPlaying());
  // 120 degrees a second gives 0.5 + 2.5 * 120 / 3600, about 0.583. Reading 358 to 0 as a jump of
  // 358 degrees would put that frame's speed far past the cap.
  EXPECT_LT(level->clickAudio.speed, 0.6f);
}

struct PointCase {
  const char* name;
  zv::Vec2 offset;  // from the dial's centre on the screen
  float angle;
};

void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.name;
}

class RotateSpeedPointTest : public RotateSpeedTest,
                             public ::testing::WithParamInterface<PointCase> {};

TEST_P(RotateSpeedPointTest, DialPointsAtTheDraggingFinger) {
  // The display comes first so that the level is placed under its canvas and the dial has a screen
  // position to aim at.
  OpenDisplay();
  Level* level = MakeLevel();
  driver_.RunFrames(1);
  const zv::Vec2 centre = zv::UiRaycaster::ScreenCenter(*level->rotateObject);
  auto& events = zv::EventSystem::Instance();
  // The finger goes down straight above the centre, where the dial already points, so the angle
  // checked below comes from the move.
  events.PostPointerDown(1, centre + zv::Vec2{0.0f, 150.0f});
  driver_.RunFrames(1);
  events.PostPointerMove(1, centre + GetParam().offset);
  driver_.RunFrames(1);
  EXPECT_TRUE(level->clickAudio.IsPlaying());
  const float angle = level->DialAngle();
  // Adding 540, taking the remainder by 360 and subtracting 180 gives the signed difference the
  // short way round: 359.8 against 0 becomes -0.2, not 359.8.
  EXPECT_NEAR(std::fmod(angle - GetParam().angle + 540.0f, 360.0f) - 180.0f, 0.0f, 0.5f) << angle;
  events.PostPointerUp(1, centre + GetParam().offset);
  driver_.RunFrames(1);
  EXPECT_FALSE(level->clickAudio.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateSpeedPointTest,
                         ::testing::Values(PointCase{"Left", {-200.0f, 0.0f}, 90.0f},
                                           PointCase{"Right", {200.0f, 0.0f}, 270.0f},
                                           PointCase{"Down", {0.0f, -200.0f}, 180.0f},
                                           PointCase{"UpperRight", {150.0f, 150.0f}, 315.0f},
                                           PointCase{"LowerLeft", {-150.0f, -150.0f}, 135.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second finger put down and dragged while the first turns the dial neither moves the
// dial nor ends the first one's drag when it lifts.
TEST_F(RotateSpeedTest, OnlyTheFirstFingerTurnsTheDial) {
  OpenDisplay();
  Level* level = MakeLevel();
  driver_.RunFrames(1);
  const zv::Vec2 centre = zv::UiRaycaster::ScreenCenter(*level->rotateObject);
  // Compares across the wrap at the top, within half a degree.
  const auto pointsAt = [&](float angle) {
    return std::fabs(std::fmod(level->DialAngle() - angle + 540.0f, 360.0f) - 180.0f) < 0.5f;
  };
  auto& events = zv::EventSystem::Instance();
  events.PostPointerDown(0, centre + zv::Vec2{0.0f, 150.0f});
  driver_.RunFrames(1);
  events.PostPointerMove(0, centre + zv::Vec2{-200.0f, 0.0f});
  driver_.RunFrames(1);
  ASSERT_TRUE(pointsAt(90.0f)) << level->DialAngle();

  // The second finger moves to the right of the dial, which would be 270 if it were followed; the
  // dial has to stay at 90.
  events.PostPointerDown(1, centre + zv::Vec2{150.0f, -150.0f});
  driver_.RunFrames(1);
  events.PostPointerMove(1, centre + zv::Vec2{200.0f, 0.0f});
  driver_.RunFrames(1);
  EXPECT_TRUE(pointsAt(90.0f)) << level->DialAngle();
  events.PostPointerUp(1, centre + zv::Vec2{200.0f, 0.0f});
  driver_.RunFrames(1);

  // The second finger has lifted by now, so reaching 180 shows that the first one's drag is still
  // alive. The whirr stops when that finger lifts.
  events.PostPointerMove(0, centre + zv::Vec2{0.0f, -200.0f});
  driver_.RunFrames(1);
  EXPECT_TRUE(pointsAt(180.0f)) << level->DialAngle();
  EXPECT_TRUE(level->clickAudio.IsPlaying());
  events.PostPointerUp(0, centre + zv::Vec2{0.0f, -200.0f});
  driver_.RunFrames(1);
  EXPECT_FALSE(level->clickAudio.IsPlaying());
}

TEST_F(RotateSpeedTest, TheClockEndsTheTestAndSilencesTheWhirr) {
  Level* level = MakeLevel(2.0f);
  level->clickAudio.Play();
  // 19 angles take 19 frames, about a third of a second, so the turn is scored well before the two
  // seconds are up.
  TurnThrough(level, Sweep(360.0f, 0.0f, 20.0f));
  EXPECT_EQ(level->score, 1);
  EXPECT_FALSE(level->done);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->done; }, 3.0));
  EXPECT_FALSE(level->clickAudio.IsPlaying());
  // With game time stopped the dial no longer scores.
  TurnThrough(level, Sweep(360.0f, 0.0f, 20.0f));
  EXPECT_EQ(level->score, 1);
  // The finished run is recorded once in the catalogue entry, and turning the dial afterwards adds
  // no second record.
  EXPECT_EQ(Item(kLevelName).saveData.playCount, 1);
}

TEST_F(RotateSpeedTest, ShippedTuningIsTheTenSecondsOfTheScoreTable) {
  const RotateSpeedTuning tuning = LoadRotateSpeedTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_FLOAT_EQ(tuning.timeLimit, 10.0f);
  EXPECT_EQ(tuning.lifeMax, 0);
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Teach/旋转速度.prefab"));
}

TEST_F(RotateSpeedTest, AnUntimedClockIsRepairedAndNamed) {
  for (const char* text : {R"({"timeLimit": 0})", R"({"timeLimit": -3})"}) {
    // Errors of the previous text would otherwise satisfy the checks for this one.
    errors_.clear();
    const RotateSpeedTuning tuning = ParseRotateSpeedTuning(text);
    EXPECT_FLOAT_EQ(tuning.timeLimit, 10.0f) << text;
    ASSERT_FALSE(errors_.empty()) << text;
    // Each message must name both the tuning file and the field, so that whoever edits the file
    // can find the value that was replaced by 10.
    for (const std::string& error : errors_) {
      EXPECT_NE(error.find(kRotateSpeedTuningPath), std::string::npos) << error;
      EXPECT_NE(error.find("timeLimit"), std::string::npos) << error;
    }
  }
}

}  // namespace
