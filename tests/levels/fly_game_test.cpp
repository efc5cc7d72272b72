/*
 * Flies the craft in a headless scene and checks its speed and heading, the field borders,
 * volleys, bullet hits, the end of a run and the mending of bad tuning. The fixture puts a test's
 * steps into the controller on the scene prefab before the level starts, then steers by overriding
 * the stick axis while the driver advances time. Bullets come from the steps or from Fire, which
 * starts the controller's shooting routine. Tests of flight and hits use a step that waits so long
 * that no other bullet disturbs them.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "level_fixture.h"
#include "levels/fly_game/fly_game_config.h"
#include "levels/fly_game/fly_game_scene_controller.h"
#include "levels/fly_game/level_object_fly_game.h"

namespace {

using Level = LevelObject_FlyGame;
using Controller = FlyGameSceneController;

constexpr const char* kLevelName = "反应3";
// A step that never fires within a test.
constexpr FlyGameConfig kQuiet{0, 1000.0f, 1};

class FlyGameTest : public leveltest::LevelTest {
 protected:
  void TearDown() override {
    // The override outlives the level, so without this the next test would start with the stick
    // still held.
    zv::Input::ClearAxisOverride(Controller::kStickAxis);
    LevelTest::TearDown();
  }

  Level* MakeLevel(std::vector<FlyGameConfig> configs, int lifeMax = 3) {
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.lifeMax = lifeMax;
      // The steps belong to the controller on the scene prefab, so they are set there before Init.
      // A failed assertion returns only from this callback, not from MakeLevel; the expectation
      // after the build reports a missing controller or player.
      auto* controller = lo.scenePrefab ? lo.scenePrefab->GetComponent<Controller>() : nullptr;
      ASSERT_TRUE(controller);
      controller->configs = std::move(configs);
    });
    EXPECT_TRUE(level && level->sceneController && level->sceneController->player);
    return level;
  }

  static Controller& World(Level* level) { return *level->sceneController; }
  static zv::Node* Craft(Level* level) { return World(level).player->node(); }

  void Steer(zv::Vec2 axis, double seconds) {
    // The axis stays held after the time has passed, until another Steer or TearDown changes it.
    zv::Input::SetAxisOverride(Controller::kStickAxis, axis);
    driver_.Advance(seconds);
  }

  // A bullet from `from` (world) flying along dir at once.
  void Fire(Level* level, zv::Vec2 from, zv::Vec2 dir, float speed) {
    zv::StartRoutine(&World(level), World(level).ShootIe(from, dir, speed, 0.0f));
  }
};

struct SpeedCase {
  const char* name;
  zv::Vec2 axis;
  float speed;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << c.name;
}

class FlyGameSpeedTest : public FlyGameTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FlyGameSpeedTest, TheStickSetsTheVelocityCappedAtFifteen) {
  const SpeedCase& c = GetParam();
  Level* level = MakeLevel({kQuiet});
  // The expected speeds are worked out from 12, so a changed default has to stop the test here.
  ASSERT_FLOAT_EQ(World(level).playerSpeed, 12.0f);
  Steer(c.axis, 2.0 / 60.0);
  const zv::Vec2 v = World(level).player->velocity();
  EXPECT_NEAR(v.Length(), c.speed, 1e-3f);
  // A released stick has no length to divide by, so its direction is left unchecked.
  if (c.speed > 0.0f) {
    // In the direction of the stick.
    const zv::Vec2 along = c.axis * (1.0f / c.axis.Length());
    EXPECT_NEAR(v.x / v.Length(), along.x, 1e-3f);
    EXPECT_NEAR(v.y / v.Length(), along.y, 1e-3f);
  }
}

// The speed is 12 times the stick's length: 0.707 gives about 8.5, while 1.414 would give about 17
// and is held at 15. The up-left stick, 1.345 long, would give about 16.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlyGameSpeedTest,
    ::testing::Values(SpeedCase{"Right", {1.0f, 0.0f}, 12.0f},
                      SpeedCase{"Down", {0.0f, -1.0f}, 12.0f},
                      SpeedCase{"HalfDiagonal", {0.5f, 0.5f}, 12.0f * 0.70710678f},
                      SpeedCase{"FullDiagonalIsCapped", {1.0f, 1.0f}, 15.0f},
                      SpeedCase{"FullDiagonalBackIsCapped", {-1.0f, -1.0f}, 15.0f},
                      SpeedCase{"UpLeftIsCapped", {-1.0f, 0.9f}, 15.0f},
                      SpeedCase{"Released", {0.0f, 0.0f}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct BorderCase {
  const char* name;
  zv::Vec2 axis;
  zv::Vec2 corner;
};

void PrintTo(const BorderCase& c, std::ostream* os) {
  *os << c.name;
}

class FlyGameBorderTest : public FlyGameTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(FlyGameBorderTest, TheCraftStaysInTheField) {
  const BorderCase& c = GetParam();
  Level* level = MakeLevel({kQuiet});
  // Long enough to cross the whole field: a capped diagonal moves about 10.6 a second on each
  // axis, so 42 in four seconds, against a height of about 31.
  Steer(c.axis, 4.0);
  const zv::Vec2 at = Craft(level)->localPosition();
  EXPECT_NEAR(at.x, c.corner.x, 1e-3f);
  EXPECT_NEAR(at.y, c.corner.y, 0.3f);
  EXPECT_LE(std::fabs(at.x), Controller::kFieldHalfWidth + 1e-3f);
  EXPECT_LE(std::fabs(at.y), Controller::kFieldHalfHeight + 1e-3f);
  // Its nose points where it was pushed.
  const zv::Vec2 up = Craft(level)->up();
  EXPECT_NEAR(up.x, c.axis.x / c.axis.Length(), 0.02f);
  EXPECT_NEAR(up.y, c.axis.y / c.axis.Length(), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlyGameBorderTest,
                         ::testing::Values(BorderCase{"UpRight", {1.0f, 1.0f}, {10.3f, 15.3f}},
                                           BorderCase{"DownLeft", {-1.0f, -1.0f}, {-10.3f, -15.3f}},
                                           BorderCase{"Left", {-1.0f, 0.0f}, {-10.3f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyGameTest, BelowASpeedOfTwoTheCraftKeepsItsHeading) {
  Level* level = MakeLevel({kQuiet});
  Steer({1.0f, 0.0f}, 0.5);
  ASSERT_NEAR(Craft(level)->up().x, 1.0f, 0.02f);
  // 0.1 of the stick is 1.2 units a second: it drifts up but keeps pointing right.
  Steer({0.0f, 0.1f}, 1.0);
  EXPECT_NEAR(Craft(level)->up().x, 1.0f, 0.02f);
  EXPECT_GT(World(level).player->velocity().y, 1.0f);
}

struct VolleyCase {
  const char* name;
  int probility;
  int bullets;
};

void PrintTo(const VolleyCase& c, std::ostream* os) {
  *os << c.name;
}

class FlyGameVolleyTest : public FlyGameTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(FlyGameVolleyTest, GunsFireByTheirChance) {
  const VolleyCase& c = GetParam();
  // One volley after 0.1 s, then a step that stays quiet, so exactly one volley is counted. 99
  // lives keep hits from ending the run.
  Level* level = MakeLevel({{c.probility, 0.1f, 1}, kQuiet}, 99);
  // Away from the centre the bullets aim at.
  Steer({1.0f, 1.0f}, 0.2);
  ASSERT_FALSE(World(level).isFirest);
  // The bullets of a volley leave after delays of up to kMaxDelay, so the count waits until the
  // last has left.
  driver_.Advance(Controller::kMaxDelay + 0.1);
  // A bullet that hit the craft is no longer in flight but has cost a life, so both are added: 6
  // flying with 97 lives left make 8.
  EXPECT_EQ(level->BulletsInFlight() + static_cast<int>(99.0f - level->life), c.bullets);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlyGameVolleyTest,
                         ::testing::Values(VolleyCase{"Never", 0, 0}, VolleyCase{"Always", 100, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyGameTest, EveryVolleyAfterTheFirstScoresAndStepsFollow) {
  Level* level = MakeLevel({{0, 0.5f, 2}, {0, 0.3f, 1}, {0, 0.2f, 1}});
  struct Expected {
    int score;
    int configIndex;
  };
  // Volleys at 0.5, 1.0, 1.3, 1.5, 1.7 s.
  const std::vector<Expected> after = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  for (std::size_t n = 0; n < after.size(); ++n) {
    // Packs step and loop into one number that changes with each volley: 0, then 1 after the
    // first, then 100 when the second completes the step's two loops. This works while loopTime
    // stays below 100.
    const int before = World(level).configIndex * 100 + World(level).loopTime;
    ASSERT_TRUE(driver_.RunUntil(
        [&] { return World(level).configIndex * 100 + World(level).loopTime != before; }, 1.0))
        << n;
    EXPECT_EQ(level->score, after[n].score) << n;
    EXPECT_EQ(World(level).configIndex, after[n].configIndex) << n;
  }
  // configIndex is now past the three steps, and the last one, with its 0.2 s wait, is still in
  // force.
  EXPECT_FLOAT_EQ(World(level).currentConfig.waitTime, 0.2f);
}

TEST_F(FlyGameTest, ABulletHitCostsALifeAndIsDestroyed) {
  Level* level = MakeLevel({kQuiet});
  const zv::Vec2 at = Craft(level)->position();
  Fire(level, at + zv::Vec2{4.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f);
  driver_.RunFrames(2);
  ASSERT_EQ(level->BulletsInFlight(), 1);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->life < 3.0f; }, 1.0));
  EXPECT_FLOAT_EQ(level->life, 2.0f);
  driver_.RunFrames(2);
  EXPECT_EQ(level->BulletsInFlight(), 0);
  EXPECT_EQ(World(level).hitPartic->playCount, 1);
  // A bullet that misses flies on.
  Fire(level, at + zv::Vec2{4.0f, 3.0f}, {-1.0f, 0.0f}, 10.0f);
  // Ten units of flight carry the bullet about 6 past the craft, 3 above it, so a hit would have
  // shown by now.
  driver_.Advance(1.0);
  EXPECT_EQ(level->BulletsInFlight(), 1);
  EXPECT_FLOAT_EQ(level->life, 2.0f);
}

TEST_F(FlyGameTest, BulletsAreDestroyedTenSecondsAfterTheyLeave) {
  Level* level = MakeLevel({kQuiet});
  const zv::Vec2 at = Craft(level)->position();
  // Slow, 5 units above the craft and flying sideways, so that age removes it and not a hit. The
  // checks at 9.8 and 10.2 s close in on the ten seconds.
  Fire(level, at + zv::Vec2{0.0f, 5.0f}, {1.0f, 0.0f}, 1.0f);
  driver_.Advance(9.8);
  EXPECT_EQ(level->BulletsInFlight(), 1);
  driver_.Advance(0.4);
  EXPECT_EQ(level->BulletsInFlight(), 0);
}

TEST_F(FlyGameTest, TheLastLifeEndsTheRunOnceAfterAPause) {
  Level* level = MakeLevel({kQuiet}, 1);
  const zv::Vec2 at = Craft(level)->position();
  Fire(level, at + zv::Vec2{3.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->ending(); }, 2.0));
  // Simulated time stands still during the pause, so its length is measured in real time below.
  EXPECT_EQ(driver_.timeScale(), 0.0);
  EXPECT_EQ(World(level).diePartic->playCount, 1);
  EXPECT_FALSE(level->done);
  // Called while the run is already ending; it must not cut the pause short or add a second play.
  level->OnDone();
  const double endedAt = driver_.realTime();
  ASSERT_TRUE(driver_.RunUntil([level] { return level->done; }, 3.0));
  EXPECT_NEAR(driver_.realTime() - endedAt, Level::kEndPause, 2.0 / 60.0);
  driver_.Advance(0.5);
  EXPECT_EQ(Item(kLevelName).saveData.playCount, 1);
}

TEST_F(FlyGameTest, ShippedTuningLoadsCleanly) {
  const FlyGameTuning tuning = LoadFlyGameTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_EQ(tuning.lifeMax, 3);
  // The comparison needs two steps; with one it would pass without checking anything.
  ASSERT_GE(tuning.configs.size(), 2u);
  // Volleys come faster and denser step by step.
  for (std::size_t i = 1; i < tuning.configs.size(); ++i) {
    EXPECT_LT(tuning.configs[i].waitTime, tuning.configs[i - 1].waitTime) << i;
    EXPECT_GT(tuning.configs[i].gunFireProbility, tuning.configs[i - 1].gunFireProbility) << i;
  }
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Teach/反应3.prefab"));
}

struct RepairCase {
  const char* name;
  const char* text;
  const char* field;
};

void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << c.name;
}

class FlyGameRepairTest : public FlyGameTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(FlyGameRepairTest, UnplayableValuesAreMendedAndNamed) {
  const RepairCase& c = GetParam();
  const FlyGameTuning tuning = ParseFlyGameTuning(c.text);
  ASSERT_FALSE(errors_.empty());
  // Each message has to name the file and the field, so a text may break only one setting; empty
  // steps such as {} must pass on their defaults.
  for (const std::string& error : errors_) {
    EXPECT_NE(error.find(kFlyGameTuningPath), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  EXPECT_GT(tuning.playerSpeed, 0.0f);
  EXPECT_EQ(tuning.bulletSpeed.size(), 2u);
  ASSERT_FALSE(tuning.configs.empty());
  for (const FlyGameConfig& step : tuning.configs) {
    EXPECT_GT(step.waitTime, 0.0f);
    EXPECT_GE(step.gunFireProbility, 0);
    EXPECT_LE(step.gunFireProbility, 100);
    EXPECT_GE(step.loopCount, 1);
  }
}

// In SureToFire the faulty step is the second, so the message must say configs[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, FlyGameRepairTest,
    ::testing::Values(
        RepairCase{"NoSteps", R"({"configs": []})", "configs"},
        RepairCase{"VolleysEveryFrame", R"({"configs": [{"waitTime": 0}]})", "configs[0].waitTime"},
        RepairCase{"SureToFire", R"({"configs": [{}, {"gunFireProbility": 150}]})",
                   "configs[1].gunFireProbility"},
        RepairCase{"OneSpeed", R"({"bulletSpeed": [5], "configs": [{}]})", "bulletSpeed"},
        RepairCase{"StuckCraft", R"({"playerSpeed": 0, "configs": [{}]})", "playerSpeed"},
        RepairCase{"Endless", R"({"lifeMax": 0, "configs": [{}]})", "lifeMax"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
