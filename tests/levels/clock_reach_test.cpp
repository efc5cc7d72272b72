// The clock of a timed test and the top of its score table must agree: a faultless player
// who answers at once reaches at least the table's top (the table lists no score the clock
// cannot give), and a faultless player at a human pace stays within it (the table reaches
// what a good player makes).

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "core/score_to_rank.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "level_fixture.h"
#include "levels/find_diamond/level_object_find_diamond.h"
#include "levels/math/level_object_math.h"

namespace {

// Seconds a faultless player waits before answering.
struct Pace {
  const char* name;
  double answer;  // from the moment the board takes answers
  double perTap;  // between taps of one answer
};

constexpr Pace kInstant{"instant", 0.0, 0.0};
// A quick, careful person: a choice reaction and a movement per tap.
constexpr Pace kHuman{"human", 1.0, 0.45};

void PrintTo(const Pace& p, std::ostream* os) {
  *os << p.name;
}

class ClockReachTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    zv::Random::InitState(5u);
    ScoreToRank::Init();
  }

  static int TableTop(const std::string& levelName) {
    const std::map<int, int>* table = ScoreToRank::TableOf(levelName);
    return table && !table->empty() ? table->rbegin()->first : -1;
  }

  // Waits the given game seconds (none: the same frame).
  void Wait(double seconds) {
    if (seconds > 0.0) driver_.Advance(seconds);
  }

  // 计算能力 played without a fault: the count set on the pad and confirmed.
  int PlayMath(const Pace& pace) {
    auto* level = MakeLevel<LevelObject_Math>("计算能力");
    if (!level) return -1;
    while (!level->done) {
      if (!driver_.RunUntil([&] { return level->answering() || level->done; }, 120.0)) break;
      if (level->done) break;
      Wait(pace.answer);
      const int tens = level->resoult / 10, units = level->resoult % 10;
      for (int t = 0; t < tens && !level->done; ++t, Wait(pace.perTap)) level->Input(10);
      for (int u = 0; u < units && !level->done; ++u, Wait(pace.perTap)) level->Input(1);
      level->OnConfirm();
      driver_.RunFrames(1);
    }
    return level->score;
  }

  // 动态视力 played without a fault: every diamond tapped once the cards stop.
  int PlayDiamonds(const Pace& pace) {
    auto* level = MakeLevel<LevelObject_FindDiamond>("动态视力");
    if (!level) return -1;
    while (!level->done) {
      if (!driver_.RunUntil([&] { return !level->isShowing || level->done; }, 120.0)) break;
      Wait(pace.answer);
      for (FindDiamondObject& card : level->objects) {
        if (level->done || level->isShowing) break;
        if (!card.type || card.isclick) continue;
        card.button->Click();
        Wait(pace.perTap);
      }
      driver_.RunUntil([&] { return level->isShowing || level->done; }, 5.0);
    }
    return level->score;
  }
};

class ClockReachByPaceTest : public ClockReachTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(ClockReachByPaceTest, MathClockAndTableAgree) {
  const int top = TableTop("计算能力");
  ASSERT_GT(top, 0);
  const int score = PlayMath(GetParam());
  if (GetParam().answer == 0.0)
    EXPECT_GE(score, top) << "the table lists scores the clock cannot give";
  else
    EXPECT_LE(score, top) << "the table ends below what a good player makes";
}

TEST_P(ClockReachByPaceTest, DiamondClockAndTableAgree) {
  const int top = TableTop("动态视力");
  ASSERT_GT(top, 0);
  const int score = PlayDiamonds(GetParam());
  if (GetParam().answer == 0.0)
    EXPECT_GE(score, top) << "the table lists scores the clock cannot give";
  else
    EXPECT_LE(score, top) << "the table ends below what a good player makes";
}

INSTANTIATE_TEST_SUITE_P(InstantAndHuman, ClockReachByPaceTest,
                         ::testing::Values(kInstant, kHuman));

}  // namespace
