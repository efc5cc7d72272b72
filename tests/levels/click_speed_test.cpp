/*
 * Plays the click speed level in simulated frames and checks its growth, scoring, clock and tuning
 * repairs. ClickSpeedTest seeds the random sources, builds a level with a chosen tap count and
 * time limit, and gathers the colours of its bursts. Taps go through the ball's button or the
 * space bar, and the level's public fields are read afterwards. Two parameterised suites extend
 * that fixture: one plays three balls for a given tap count, the other feeds faulty JSON to the
 * parser and reads the errors it reports.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "level_fixture.h"
#include "levels/click_speed/click_speed_config.h"
#include "levels/click_speed/click_speed_particles.h"
#include "levels/click_speed/level_object_click_speed.h"
#include "services/expand.h"

namespace {

using Level = LevelObject_ClickSpeed;

constexpr const char* kLevelName = "点击速度";

class ClickSpeedTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // Both seeds are set before a test makes its level, so the draws made while building it start
    // from fixed seeds.
    zv::Random::InitState(3u);
    Expand::SetRandomSeed2TrueRandom(3);
  }

  // A failed build is recorded but does not stop the test, and null comes back, so callers assert
  // the pointer before using it. The listener is added once the level exists.
  Level* MakeLevel(int clickCount, float timeLimit = 10.0f) {
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.clickCount = clickCount;
      lo.timeLimit = timeLimit;
    });
    EXPECT_TRUE(level);
    if (level) level->OnBurst.Add([this](const zv::Color& color) { bursts_.push_back(color); });
    return level;
  }

  static float BallScale(const Level* level) { return level->ball->node()->localScale().x; }
  // Taps as the player does: through the ball's button.
  static void Tap(Level* level) { level->ball->node()->GetComponent<zv::Button>()->Click(); }
  // Compares exactly, without tolerance, and gives false for an empty list.
  static bool IsAuthoredColor(const Level* level, const zv::Color& color) {
    for (const zv::Color& c : level->colors)
      if (c == color) return true;
    return false;
  }

  // Burst colours, oldest first, so its size is also the number of bursts. A level built directly
  // through LevelTest::MakeLevel adds nothing here.
  std::vector<zv::Color> bursts_;
};

TEST_F(ClickSpeedTest, ShippedTuningAndTemplateRegister) {
  const ClickSpeedTuning tuning = LoadClickSpeedTuning();
  // Checked before the values, because a repaired field would also leave a plausible number in the
  // tuning.
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_EQ(tuning.timeLimit, 10.0f);
  EXPECT_EQ(tuning.lifeMax, 0);
  EXPECT_EQ(tuning.clickCount, 5);

  auto* level = LevelTest::MakeLevel<Level>(kLevelName);
  ASSERT_TRUE(level);
  EXPECT_TRUE(errors_.empty()) << FirstError();
  ASSERT_TRUE(level->ball && level->particleSystem);
  // No setup lambda was passed, so these values must have come from the shipped tuning.
  EXPECT_EQ(level->clickCount, 5);
  EXPECT_EQ(level->colors.size(), tuning.colors.size());
  EXPECT_EQ(level->currentCount, 0);
  EXPECT_EQ(BallScale(level), 1.0f);
  EXPECT_TRUE(IsAuthoredColor(level, level->color));
  EXPECT_EQ(level->ball->color(), level->color);

  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/ClickSpeed.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/点击速度.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
}

struct BurstCase {
  const char* name;
  int clickCount;
};

// googletest finds this overload by argument-dependent lookup and uses it to print the parameter
// in failure messages.
void PrintTo(const BurstCase& c, std::ostream* os) {
  *os << c.name;
}

class ClickSpeedBurstTest : public ClickSpeedTest,
                            public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ClickSpeedBurstTest, GrowsEachTapAndBurstsOnTheLastForTwoPoints) {
  const int n = GetParam().clickCount;
  Level* level = MakeLevel(n);
  ASSERT_TRUE(level);
  for (int ball = 0; ball < 3; ++ball) {
    // Copied before the last tap, which replaces level->color with the next ball's colour.
    const zv::Color color = level->color;
    // With n = 1 this loop is skipped and the single tap below bursts the ball.
    for (int k = 1; k < n; ++k) {
      Tap(level);
      EXPECT_EQ(level->currentCount, k);
      // For n = 5 the scale runs 1.56, 2.12, 2.68, 3.24. The full 3.8 is never seen, since the
      // fifth tap starts a new ball at 1.
      EXPECT_FLOAT_EQ(BallScale(level),
                      1.0f + 2.8f * static_cast<float>(k) / static_cast<float>(n));
      EXPECT_EQ(level->score, 2 * ball);
    }
    Tap(level);
    // The burst in the ball's colour, and a new ball at normal size in the same frame.
    EXPECT_EQ(level->score, 2 * (ball + 1));
    // Must be an assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_EQ(bursts_.size(), static_cast<std::size_t>(ball + 1));
    EXPECT_EQ(bursts_.back(), color);
    EXPECT_EQ(level->particleSystem->startColor(), color);
    EXPECT_EQ(level->currentCount, 0);
    EXPECT_EQ(BallScale(level), 1.0f);
    EXPECT_TRUE(IsAuthoredColor(level, level->color));
    EXPECT_EQ(level->ball->color(), level->color);
  }
  EXPECT_GT(level->particleSystem->aliveCount(), 0u);
}

// The lambda makes each case's name part of the test name, so names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ClickSpeedBurstTest,
                         ::testing::Values(BurstCase{"EveryTap", 1}, BurstCase{"ThreeTaps", 3},
                                           BurstCase{"Shipped", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickSpeedTest, TapsDuringTheBurstCountAtOnceAndTheBurstFades) {
  Level* level = MakeLevel(2);
  ASSERT_TRUE(level);
  Tap(level);
  Tap(level);
  // Two taps make one burst here, so this is the particle count of a single burst.
  const std::size_t flying = level->particleSystem->aliveCount();
  ASSERT_GT(flying, 0u);
  Tap(level);
  EXPECT_EQ(level->currentCount, 1);
  Tap(level);
  EXPECT_EQ(level->score, 4);
  // No frame ran between the bursts, so none of the first particles has aged out and the count is
  // exactly double.
  EXPECT_EQ(level->particleSystem->aliveCount(), 2 * flying);
  // Lifetime plus a tenth of a second, in frames at 60 per second; the spare tenth is six frames.
  driver_.RunFrames(static_cast<int>((level->particleSystem->lifetime + 0.1f) * 60.0f));
  EXPECT_EQ(level->particleSystem->aliveCount(), 0u);
}

TEST_F(ClickSpeedTest, TheSpaceBarTapsOncePerPress) {
  Level* level = MakeLevel(5);
  ASSERT_TRUE(level);
  auto& events = zv::EventSystem::Instance();
  events.PostKey(zv::Key::Space, true);
  driver_.RunFrames(1);
  EXPECT_EQ(level->currentCount, 1);
  // Held down, and the key repeats of a held key, tap no more.
  events.PostKey(zv::Key::Space, true);
  driver_.RunFrames(3);
  EXPECT_EQ(level->currentCount, 1);
  events.PostKey(zv::Key::Space, false);
  driver_.RunFrames(1);
  // Four more presses after the first one make five, which bursts the ball. The release in each
  // round is needed, because a second down without it counts as a repeat.
  for (int k = 0; k < 4; ++k) {
    events.PostKey(zv::Key::Space, true);
    driver_.RunFrames(1);
    events.PostKey(zv::Key::Space, false);
    driver_.RunFrames(1);
  }
  EXPECT_EQ(level->score, 2);
  EXPECT_EQ(level->currentCount, 0);
}

TEST_F(ClickSpeedTest, TheClockEndsTheLevelAndLaterTapsChangeNothing) {
  Level* level = MakeLevel(5, 0.5f);
  ASSERT_TRUE(level);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->done; }, 5.0));
  EXPECT_EQ(Item(kLevelName).saveData.playCount, 1);
  // Six taps are one more than a burst needs, so if they still counted, the score would be 2 and
  // the count 1.
  for (int k = 0; k < 6; ++k) Tap(level);
  EXPECT_EQ(level->currentCount, 0);
  EXPECT_EQ(level->score, 0);
}

// One faulty tuning text, the field the error has to name, and a check that the repaired value is
// the expected one.
struct TuningCase {
  const char* name;
  const char* text;
  const char* field;
  std::function<bool(const ClickSpeedTuning&)> mended;
};

void PrintTo(const TuningCase& c, std::ostream* os) {
  *os << c.name;
}

class ClickSpeedTuningTest : public ClickSpeedTest,
                             public ::testing::WithParamInterface<TuningCase> {};

TEST_P(ClickSpeedTuningTest, RepairsAndNamesTheFileAndField) {
  const TuningCase& c = GetParam();
  const ClickSpeedTuning tuning = ParseClickSpeedTuning(c.text);
  EXPECT_TRUE(c.mended(tuning));
  // Stops the test when nothing was reported, since errors_[0] is read next.
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_[0].find(kClickSpeedTuningPath), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find(c.field), std::string::npos) << errors_[0];
  EXPECT_FALSE(ClickSpeedColors(tuning).empty());
}

// Zero taps become 1, a malformed colour is dropped while the good one stays, an empty list gains
// one colour, and a negative clock falls back to 10. The other cases carry a valid colour so that
// the colour list is not what is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickSpeedTuningTest,
    ::testing::Values(TuningCase{"NoTaps", R"({"clickCount": 0, "colors": ["#112233"]})",
                                 "clickCount",
                                 [](const ClickSpeedTuning& t) { return t.clickCount == 1; }},
                      TuningCase{"NotAColour", R"({"colors": ["#12345", "#112233"]})", "colors[0]",
                                 [](const ClickSpeedTuning& t) { return t.colors.size() == 1; }},
                      TuningCase{"NoColours", R"({"colors": []})", "colors",
                                 [](const ClickSpeedTuning& t) { return t.colors.size() == 1; }},
                      TuningCase{"NoClock", R"({"timeLimit": -1, "colors": ["#112233"]})",
                                 "timeLimit",
                                 [](const ClickSpeedTuning& t) { return t.timeLimit == 10.0f; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
