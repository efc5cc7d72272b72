#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "level_fixture.h"
#include "levels/rotate_speed/dial_keys.h"
#include "levels/rotate_speed/level_object_rotate_speed.h"

namespace {

using Level = LevelObject_RotateSpeed;
using zv::Key;

constexpr Key U = Key::Up;
constexpr Key R = Key::Right;
constexpr Key D = Key::Down;
constexpr Key L = Key::Left;

class RotateSpeedKeysTest : public leveltest::LevelTest {
 protected:
  // The level from its template, untimed unless a clock is given.
  Level* MakeLevel(float timeLimit = 0.0f) {
    Level* level =
        LevelTest::MakeLevel<Level>("旋转速度", [&](Level& lo) { lo.timeLimit = timeLimit; });
    EXPECT_TRUE(level && level->rotateObject);
    // A frame on the top first, as after the countdown: its entry there is judged.
    driver_.RunFrames(1);
    return level;
  }
  // Each key pressed for a frame and released for one, as a player taps it.
  void Press(const std::vector<Key>& keys) {
    auto& events = zv::EventSystem::Instance();
    for (Key key : keys) {
      events.PostKey(key, true);
      driver_.RunFrames(1);
      events.PostKey(key, false);
      driver_.RunFrames(1);
    }
  }
};

struct KeysCase {
  const char* name;
  std::vector<Key> keys;
  int score;
};

void PrintTo(const KeysCase& c, std::ostream* os) {
  *os << c.name;
}

class RotateSpeedKeysCaseTest : public RotateSpeedKeysTest,
                                public ::testing::WithParamInterface<KeysCase> {};

TEST_P(RotateSpeedKeysCaseTest, PressesRoundInOrderCountTurns) {
  Level* level = MakeLevel();
  Press(GetParam().keys);
  EXPECT_EQ(level->score, GetParam().score);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotateSpeedKeysCaseTest,
    ::testing::Values(
        // The dial starts pointing up: four presses round come back to the top.
        KeysCase{"ClockwiseTurn", {R, D, L, U}, 1},
        KeysCase{"CounterClockwiseTurn", {L, D, R, U}, 1},
        KeysCase{"TwoTurns", {R, D, L, U, R, D, L, U}, 2},
        KeysCase{"Wasd", {Key::D, Key::S, Key::A, Key::W}, 1},
        KeysCase{"ThreeQuartersAreNoTurn", {R, D, L}, 0},
        // Back and forth over the top or round the bottom scores nothing.
        KeysCase{"BackAndForthOverTheTop", {R, U, L, U, R, U, L, U}, 0},
        KeysCase{"HalfTurnAndBack", {R, D, L, D, R, U}, 0},
        KeysCase{"HeldOnOneSide", {R, R, R, U}, 0},
        // A press straight opposite cannot tell the way round: it turns nothing, so a
        // side-to-side jump is no cheap turn.
        KeysCase{"OppositeSidesAreNoShortcut", {L, R, U, R, L, U}, 0},
        KeysCase{"OppositeOfTheTopIsIgnored", {D, D, U}, 0},
        KeysCase{"AnIgnoredPressDoesNotBreakATurn", {R, L, D, L, U}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RotateSpeedKeysTest, AKeyThatTurnsTheDialMakesTheRunAKeyboardRun) {
  Level* level = MakeLevel();
  // Straight opposite the dial a key turns nothing, and the run stays a touch run.
  Press({D});
  EXPECT_EQ(level->runInput, RunInput::Pointer);
  Press({R});
  EXPECT_EQ(level->runInput, RunInput::Keyboard);
}

TEST_F(RotateSpeedKeysTest, RandomPressesNeverScoreMoreThanATurnForFourPresses) {
  zv::Random::InitState(20261225);
  Level* level = MakeLevel();
  const std::vector<Key> all = {U, R, D, L, Key::W, Key::A, Key::S, Key::D};
  std::vector<Key> keys;
  for (int i = 0; i < 400; ++i)
    keys.push_back(all[static_cast<std::size_t>(zv::Random::Range(0, 8))]);
  Press(keys);
  EXPECT_LE(level->score * 4, static_cast<int>(keys.size()));
}

TEST_F(RotateSpeedKeysTest, KeysPointTheDialAsADragWouldAndNothingOnceTheTestIsOver) {
  Level* level = MakeLevel(1.0f);
  const std::vector<std::pair<Key, float>> points = {
      {R, 270.0f}, {D, 180.0f}, {L, 90.0f}, {U, 0.0f}};
  for (const auto& [key, angle] : points) {
    Press({key});
    EXPECT_NEAR(level->DialAngle(), angle, 0.01f);
  }
  EXPECT_EQ(dial_keys::KeyAngle(Key::Tab), std::nullopt);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->done; }, 2.0));
  Press({R, D, L, U});
  EXPECT_NEAR(level->DialAngle(), 0.0f, 0.01f);
  EXPECT_EQ(level->score, 1);
}

}  // namespace
