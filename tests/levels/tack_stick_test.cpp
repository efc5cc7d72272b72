#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/ui_raycaster.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/rect_mask.h"
#include "level_fixture.h"
#include "levels/tack_stick/level_object_tack_stick.h"
#include "levels/tack_stick/tack_stick_config.h"
#include "levels/tack_stick/tack_stick_game_scene_controller.h"

namespace {

using Level = LevelObject_TackStick;
using Controller = TackStickGameSceneController;

constexpr const char* kLevelName = "反应1";

// Equal bounds pin the drawn delay: Step(2.0f, 1, 0.2f, 0.2f) can only wait 0.2 s before the drop.
// The third field is 1 for each step built here.
TackStickConfig Step(float length, int loopCount, float minDelay, float maxDelay) {
  return {length, loopCount, 1, {minDelay, maxDelay}};
}

class TackStickTest : public leveltest::LevelTest {
 protected:
  // Stick catch from its template with these steps and lives.
  Level* MakeLevel(std::vector<TackStickConfig> configs, int lifeMax = 3) {
    // The callback moves configs out of this function's parameter, so the steps can be handed over
    // only once per call.
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.lifeMax = lifeMax;
      auto* controller = lo.scenePrefab ? lo.scenePrefab->GetComponent<Controller>() : nullptr;
      // ASSERT_TRUE returns from the callback alone, so MakeLevel still goes on to its own check
      // below.
      ASSERT_TRUE(controller);
      controller->configs = std::move(configs);
    });
    EXPECT_TRUE(level && level->sceneController);
    return level;
  }

  // Dereferences without a check, so the level and its sceneController must exist.
  static Controller& World(Level* level) { return *level->sceneController; }

  // Whether the stick overlaps the lower hand's catch zone now.
  static bool StickInZone(Level* level) {
    // Only the number of hits matters; the colliders written to the buffer are dropped.
    std::array<zv::Collider2D*, Controller::kOverlapRoom> found{};
    return World(level).checkCollider->OverlapCollider(found) > 0;
  }

  // False means no drop within 15 s, which leaves ample room for the hand's animation plus the
  // longest delay used here, 3 s. Callers wrap it in ASSERT_TRUE because later steps make no sense
  // without a drop.
  bool RunUntilDropped(Level* level) {
    return driver_.RunUntil([level] { return World(level).isDrop; }, 15.0);
  }

  // A tap as the tap area gives it, examined in the next frame.
  void Tap(Level* level) {
    level->Click();
    driver_.RunFrames(1);
  }
};

TEST_F(TackStickTest, TemplateCarriesItsWorldAndShippedTuningLoadsCleanly) {
  const TackStickTuning tuning = LoadTackStickTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_EQ(tuning.lifeMax, 3);
  EXPECT_FLOAT_EQ(tuning.timeLimit, 0.0f);
  ASSERT_GE(tuning.configs.size(), 2u);
  // The stick shortens step by step, so the time to catch it shrinks.
  for (std::size_t i = 1; i < tuning.configs.size(); ++i)
    EXPECT_LE(tuning.configs[i].length, tuning.configs[i - 1].length) << i;

  Level* level = MakeLevel(tuning.configs);
  Controller& world = World(level);
  EXPECT_TRUE(world.stick && world.checkCollider && world.downChecker && world.upHandTP);
  // A kinematic body ignores gravity, so the stick hangs until the drop makes it dynamic.
  EXPECT_EQ(world.stick->bodyType(), zv::BodyType2D::Kinematic);
  // As a child of the hand's position node, the stick travels with the hand while it hangs.
  EXPECT_EQ(world.stick->node()->parent(), world.upHandTackPosition.get());
  // A step's length is applied as the stick's local y scale.
  EXPECT_FLOAT_EQ(world.stick->node()->localScale().y, tuning.configs[0].length);
  EXPECT_TRUE(world.downHandOpen->activeSelf());
  EXPECT_FALSE(world.downHandClose->activeSelf());
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Teach/反应1.prefab"));
}

TEST_F(TackStickTest, TapsBeforeTheDropAreDroppedWithoutUsingTheAttempt) {
  // With a delay of 1 s, the five frames of taps all fall before the drop.
  Level* level = MakeLevel({Step(4.0f, 1, 1.0f, 1.0f)});
  for (int i = 0; i < 5; ++i) Tap(level);
  EXPECT_FALSE(World(level).isDrop);
  EXPECT_FALSE(World(level).isClicked);
  // isClick is the level's pending tap and isClicked the turn's used attempt. A tap left pending
  // here would be examined once the stick falls and would spend the attempt too early.
  EXPECT_FALSE(level->isClick);
  EXPECT_TRUE(World(level).downHandOpen->activeSelf());
  ASSERT_TRUE(RunUntilDropped(level));
  // The drop comes after the hand's animation and the drawn delay.
  EXPECT_EQ(World(level).stick->bodyType(), zv::BodyType2D::Dynamic);
  ASSERT_TRUE(driver_.RunUntil([level] { return StickInZone(level); }, 1.0));
  Tap(level);
  EXPECT_TRUE(World(level).isTack);
  EXPECT_EQ(level->score, 1);
}

// When the tap comes: at the drop, while the stick is in the zone, or after it has passed.
enum class TapAt { Drop, InZone, Passed };

struct CatchCase {
  const char* name;
  TapAt at;
  bool caught;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// CatchCase. It makes a failure show the case's name instead of raw bytes.
void PrintTo(const CatchCase& c, std::ostream* os) {
  *os << c.name;
}

class TackStickCatchTest : public TackStickTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(TackStickCatchTest, OnlyATapWhileTheStickIsInTheZoneCatches) {
  const CatchCase& c = GetParam();
  // Each step lasts one turn, so a single tap moves configIndex from 0 to 1. The lengths differ, 2
  // and then 1, so the scale check at the end shows that the second step was really applied.
  Level* level = MakeLevel({Step(2.0f, 1, 0.2f, 0.2f), Step(1.0f, 1, 0.2f, 0.2f)});
  ASSERT_TRUE(RunUntilDropped(level));
  if (c.at == TapAt::InZone) {
    ASSERT_TRUE(driver_.RunUntil([level] { return StickInZone(level); }, 1.0));
  }
  if (c.at == TapAt::Passed) {
    // The stick is also outside the zone at the drop, while still above it. Waiting for it to
    // enter first keeps the next wait from being met before the stick has passed through.
    ASSERT_TRUE(driver_.RunUntil([level] { return StickInZone(level); }, 1.0));
    ASSERT_TRUE(driver_.RunUntil([level] { return !StickInZone(level); }, 1.0));
  }
  ASSERT_FALSE(World(level).isClicked);
  Tap(level);
  // The hand closes either way and the turn's attempt is used.
  EXPECT_TRUE(World(level).isClicked || World(level).configIndex == 1);
  EXPECT_EQ(World(level).isTack, c.caught);
  EXPECT_EQ(level->score, c.caught ? 1 : 0);
  if (c.caught) {
    EXPECT_TRUE(World(level).downHandClose->activeSelf());
    EXPECT_EQ(World(level).stick->bodyType(), zv::BodyType2D::Kinematic);
    const zv::Vec2 held = World(level).stick->node()->position();
    driver_.Advance(0.5);
    // Exact equality is meant: a caught stick may not drift at all.
    EXPECT_EQ(World(level).stick->node()->position(), held);
    ASSERT_TRUE(driver_.RunUntil([level] { return World(level).configIndex == 1; }, 1.0));
    // A catch costs nothing, so 3 lives stay 3; the miss below leaves 3 - 1 = 2.
    EXPECT_FLOAT_EQ(level->life, 3.0f);
  } else {
    ASSERT_TRUE(driver_.RunUntil([level] { return World(level).configIndex == 1; }, 3.0));
    EXPECT_FLOAT_EQ(level->life, 2.0f);
  }
  // The next turn hangs the next step's stick again.
  EXPECT_FALSE(World(level).isDrop);
  EXPECT_EQ(World(level).stick->bodyType(), zv::BodyType2D::Kinematic);
  EXPECT_FLOAT_EQ(World(level).stick->node()->localScale().y, 1.0f);
  EXPECT_TRUE(World(level).downHandOpen->activeSelf());
}

// The last argument turns each case's name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Cases, TackStickCatchTest,
                         ::testing::Values(CatchCase{"AtTheDrop", TapAt::Drop, false},
                                           CatchCase{"InTheZone", TapAt::InZone, true},
                                           CatchCase{"AfterItPassed", TapAt::Passed, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stick's catch window, measured frame by frame: from the drop to the last frame a tap
// still catches it. Its lower end always hangs at the same height over the hand, so every
// stick reaches the zone at the same moment and the long stick stays in it the longest.
struct WindowCase {
  float length;
  double windowMs;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << "length " << c.length << " -> " << c.windowMs << " ms";
}

class TackStickWindowTest : public TackStickTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr double kStep = 0.02;
};

TEST_P(TackStickWindowTest, TheCatchWindowFollowsTheSticksLength) {
  const WindowCase& c = GetParam();
  Level* level = MakeLevel({Step(c.length, 1, 0.1f, 0.1f), Step(c.length, 1, 0.1f, 0.1f)});
  ASSERT_TRUE(RunUntilDropped(level));
  // Where the stick is after the drop, frame by frame, until the miss moves the turn on.
  const double dropAt = driver_.gameTime();
  double firstIn = -1.0;
  double lastIn = -1.0;
  double missAt = -1.0;
  while (missAt < 0.0 && driver_.gameTime() - dropAt < 2.0) {
    driver_.RunFrames(1);
    const double t = driver_.gameTime() - dropAt;
    if (World(level).configIndex == 1) {
      missAt = t;
    } else if (StickInZone(level)) {
      if (firstIn < 0.0) firstIn = t;
      lastIn = t;
    }
  }
  ASSERT_GT(missAt, 0.0) << "the missed stick never moved the turn on";
  EXPECT_FLOAT_EQ(level->life, 2.0f);
  // The physics moves the stick in fixed steps, so the frames that see it in the zone start
  // and end up to a step and a frame before the moment itself.
  const double slack = (kStep + kFrame) * 1000.0;
  EXPECT_LE(firstIn * 1000.0, 85.0 + 1.0);
  EXPECT_GE(firstIn * 1000.0, 85.0 - slack);
  EXPECT_LE(lastIn * 1000.0, c.windowMs + 1.0);
  EXPECT_GE(lastIn * 1000.0, c.windowMs - slack);
  // The miss comes only once the stick has left the zone, and within half a second.
  EXPECT_GT(missAt, lastIn);
  EXPECT_LE(missAt, 0.5);
}

// The shipped steps run 420 ms down to 150 ms, 12 ms shorter each step; a few of them.
INSTANTIATE_TEST_SUITE_P(ShippedSteps, TackStickWindowTest,
                         ::testing::Values(WindowCase{8.28f, 420.0}, WindowCase{6.797f, 384.0},
                                           WindowCase{4.613f, 324.0}, WindowCase{2.467f, 252.0},
                                           WindowCase{1.075f, 192.0}, WindowCase{0.315f, 150.0}));

// The second tap comes where a first one would have caught the stick, so a score of 0 shows that
// the early tap had already used the turn.
TEST_F(TackStickTest, ASecondTapInTheTurnIsIgnored) {
  Level* level = MakeLevel({Step(2.0f, 1, 0.2f, 0.2f)});
  ASSERT_TRUE(RunUntilDropped(level));
  Tap(level);  // too early: the hand closes on nothing
  ASSERT_TRUE(driver_.RunUntil([level] { return StickInZone(level); }, 1.0));
  Tap(level);
  EXPECT_FALSE(World(level).isTack);
  EXPECT_EQ(level->score, 0);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->life == 2.0f; }, 3.0));
}

TEST_F(TackStickTest, MissesWalkTheStepsAndTheLastStepRepeats) {
  // Ten lives let five misses pass without ending the run.
  Level* level = MakeLevel(
      {Step(3.0f, 2, 0.1f, 0.1f), Step(2.0f, 1, 0.1f, 0.1f), Step(1.5f, 1, 0.1f, 0.1f)}, 10);
  struct Expected {
    int configIndex;
    int loopTime;
    float length;
  };
  // State after each miss. The first step has two loops, so miss one only raises loopTime to 1 and
  // miss two moves on to index 1 with loopTime 0. configIndex keeps counting past the last step,
  // to 3 and 4, while the length stays at 1.5.
  const std::vector<Expected> after = {
      {0, 1, 3.0f}, {1, 0, 2.0f}, {2, 0, 1.5f}, {3, 0, 1.5f}, {4, 0, 1.5f}};
  for (std::size_t turn = 0; turn < after.size(); ++turn) {
    // Nobody taps, so a falling life count marks the end of each turn. The step must already have
    // advanced when the life is lost, because the state is read right after.
    const float lifeBefore = level->life;
    ASSERT_TRUE(driver_.RunUntil([&] { return level->life < lifeBefore; }, 5.0)) << turn;
    EXPECT_EQ(World(level).configIndex, after[turn].configIndex) << turn;
    EXPECT_EQ(World(level).loopTime, after[turn].loopTime) << turn;
    EXPECT_FLOAT_EQ(World(level).currentConfig.length, after[turn].length) << turn;
  }
  EXPECT_EQ(level->score, 0);
}

TEST_F(TackStickTest, DropDelaysLieInTheStepsRangeAfterTheHandArrives) {
  // 100 loops and 50 lives keep all eight turns on the same step, so each delay is drawn from the
  // same range.
  Level* level = MakeLevel({Step(1.0f, 100, 1.0f, 3.0f)}, 50);
  const float handTime = World(level).upHandTP->duration();
  for (int turn = 0; turn < 8; ++turn) {
    // Read before the drop, as the next turn has a delay of its own.
    const float delay = World(level).dropTime;
    EXPECT_GE(delay, 1.0f);
    EXPECT_LE(delay, 3.0f);
    const double turnStart = driver_.gameTime();
    ASSERT_TRUE(RunUntilDropped(level));
    // The tolerance is two frames of 1/60 s, since events are noticed only on whole frames.
    EXPECT_NEAR(driver_.gameTime() - turnStart, handTime + delay, 2.0 / 60.0) << turn;
    const float lifeBefore = level->life;
    // Waiting for the lost life brings the loop to the start of the next turn, where turnStart is
    // taken again.
    ASSERT_TRUE(driver_.RunUntil([&] { return level->life < lifeBefore; }, 3.0));
  }
}

TEST_F(TackStickTest, TheLastLifeEndsTheRunOnceAfterAPause) {
  Level* level = MakeLevel({Step(1.0f, 1, 0.1f, 0.1f)}, 1);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->ending(); }, 5.0));
  // Game time stands still from here, so the pause before done has to be measured in real time.
  EXPECT_EQ(driver_.timeScale(), 0.0);
  EXPECT_FALSE(level->done);
  // The close button during the pause does not record a second run.
  level->OnDone();
  const double endedAt = driver_.realTime();
  ASSERT_TRUE(driver_.RunUntil([level] { return level->done; }, 3.0));
  EXPECT_NEAR(driver_.realTime() - endedAt, Level::kEndPause, 2.0 / 60.0);
  driver_.Advance(0.5);
  // Both OnDone during the pause and the pause running out lead to the end, yet just one play is
  // recorded.
  EXPECT_EQ(Item(kLevelName).saveData.playCount, 1);
  EXPECT_EQ(driver_.timeScale(), 0.0);
}

TEST_F(TackStickTest, TheSpaceBarTaps) {
  Level* level = MakeLevel({Step(2.0f, 1, 0.2f, 0.2f)});
  ASSERT_TRUE(RunUntilDropped(level));
  ASSERT_TRUE(driver_.RunUntil([level] { return StickInZone(level); }, 1.0));
  // The key goes through the event queue and is handled in the next frame, so one frame is enough
  // for the score.
  zv::EventSystem::Instance().PostKey(zv::Key::Space, true);
  driver_.RunFrames(1);
  EXPECT_EQ(level->score, 1);
}

TEST_F(TackStickTest, TheHandClosesWhenTheFingerTouchesNotWhenItLifts) {
  OpenDisplay();
  Level* level = MakeLevel({Step(2.0f, 1, 0.2f, 0.2f)});
  ASSERT_TRUE(RunUntilDropped(level));
  ASSERT_TRUE(driver_.RunUntil([level] { return StickInZone(level); }, 1.0));
  zv::Node* area = level->node()->FindChild("TapArea");
  ASSERT_TRUE(area);
  const zv::Vec2 at = zv::UiRaycaster::ScreenCenter(*area);
  zv::EventSystem::Instance().PostPointerDown(0, at);
  driver_.RunFrames(1);
  EXPECT_TRUE(World(level).isTack);
  EXPECT_EQ(level->score, 1);
  zv::EventSystem::Instance().PostPointerUp(0, at);
  driver_.RunFrames(1);
  EXPECT_EQ(level->score, 1);
}

TEST_F(TackStickTest, HandsAndStickAreDrawnOnlyUnderTheInstructionLine) {
  OpenDisplay();
  Level* level = MakeLevel(LoadTackStickTuning().configs);
  zv::Node* message = level->node()->FindChild("Message");
  zv::Node* play = level->node()->FindChild("PlayArea");
  ASSERT_TRUE(message && play && play->GetComponent<zv::RectMask>());
  // The play area ends under the instructions (and so under the HUD above them).
  EXPECT_LE(play->WorldCorners()[1].y, message->WorldCorners()[0].y);
  // While the upper hand comes in, the part of it over the instructions is not drawn;
  // once it rests with the longest stick, all of it lies in the play area.
  zv::Node* hand = level->node()->FindDeep("UpHandClose");
  ASSERT_TRUE(hand);
  driver_.RunFrames(2);
  const auto entering = hand->WorldCorners();
  EXPECT_GT(entering[1].y, message->WorldCorners()[0].y);
  EXPECT_FALSE(zv::RectMask::Reveals(hand, entering[1]));
  ASSERT_TRUE(driver_.RunUntil([level] { return World(level).isDrop; }, 15.0));
  for (const zv::Vec2& corner : hand->WorldCorners())
    EXPECT_TRUE(zv::RectMask::Reveals(hand, corner));
}

struct RepairCase {
  const char* name;
  const char* text;
  const char* field;
};

void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << c.name;
}

class TackStickRepairTest : public TackStickTest,
                            public ::testing::WithParamInterface<RepairCase> {};

TEST_P(TackStickRepairTest, UnplayableValuesAreMendedAndNamed) {
  const RepairCase& c = GetParam();
  const TackStickTuning tuning = ParseTackStickTuning(c.text);
  ASSERT_FALSE(errors_.empty());
  // Every error has to name the case's field, so a case may contain only one bad value.
  for (const std::string& error : errors_) {
    EXPECT_NE(error.find(kTackStickTuningPath), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  EXPECT_GT(tuning.catchRadius, 0.0f);
  EXPECT_GT(tuning.gravityScale, 0.0f);
  ASSERT_FALSE(tuning.configs.empty());
  // Whatever was wrong in the text, the steps that come back must be playable: positive length, at
  // least one loop and both delay bounds.
  for (const TackStickConfig& step : tuning.configs) {
    EXPECT_GT(step.length, 0.0f);
    EXPECT_GE(step.loopCount, 1);
    EXPECT_EQ(step.randomTime.size(), 2u);
  }
}

// An empty step {} must parse without an error of its own, because any error lacking the case's
// field fails the test. Step indexes in the messages count from 0, so the second step is
// configs[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, TackStickRepairTest,
    ::testing::Values(
        RepairCase{"NoSteps", R"({"configs": []})", "configs"},
        RepairCase{"ZoneOfRadiusZero", R"({"catchRadius": 0, "configs": [{}]})", "catchRadius"},
        RepairCase{"NoGravity", R"({"gravityScale": -1, "configs": [{}]})", "gravityScale"},
        RepairCase{"OneDelay", R"({"configs": [{"randomTime": [2]}]})", "configs[0].randomTime"},
        RepairCase{"NoLength", R"({"configs": [{}, {"length": 0}]})", "configs[1].length"},
        RepairCase{"NoTurns", R"({"configs": [{"loopCount": 0}]})", "configs[0].loopCount"},
        RepairCase{"Endless", R"({"lifeMax": 0, "configs": [{}]})", "lifeMax"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
