/*
 * Plays a mental arithmetic level in which figures enter and leave a house and the player then
 * gives the number left inside. The fixture swaps in its own steps while the level is being built
 * and subscribes to the move event, so each move adds one entry to five parallel lists. Tests run
 * frames until the level asks, answer through pad presses, posted keys or a direct confirm, and
 * then look at score, life and the next trial. The last group feeds JSON to the tuning parser and
 * compares the mended value and the logged error.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "level_fixture.h"
#include "levels/math/level_object_math.h"
#include "levels/math/math_config.h"

namespace {

using Level = LevelObject_Math;

constexpr const char* kLevelName = "计算能力";

struct Move {
  int add;
  int sub;
  int count;
};

// The two 0.05 s delays keep a simulated trial short. `both` is a percentage: 100 moves both
// groups whenever they can go. The loop count is the number of trials before the next step takes
// over.
MathConfig Step(int both, int count, int loopCount = 1) {
  return {both, 0.05f, 0.05f, count, loopCount};
}

class MathTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // A fixed seed makes the drawn moves repeat from run to run, so it has to be set before a
    // level is built.
    zv::Random::InitState(7u);
  }

  Level* MakeLevel(std::vector<MathConfig> configs, int lifeMax = 100, float timeLimit = 0.0f) {
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.configs = std::move(configs);
      lo.lifeMax = lifeMax;
      lo.timeLimit = timeLimit;
      // Labels and figures are read inside the event, because a later move overwrites them. Entry
      // i of the five lists therefore describes one and the same move. The handler reaches the
      // level through lo_, which is set before this callback returns.
      lo.OnHumanMove.Add([this](int add, int sub, int count) {
        moves_.push_back({add, sub, count});
        addLabels_.push_back(labelOf(lo_->addText));
        subLabels_.push_back(labelOf(lo_->subText));
        addShown_.push_back(shown(lo_->addTrans.get()));
        subShown_.push_back(shown(lo_->subTrans.get()));
      });
      lo_ = &lo;
    });
    EXPECT_TRUE(level);
    return level;
  }

  bool Asked(Level* level, double timeout = 60.0) {
    return driver_.RunUntil([level] { return level->answering(); }, timeout);
  }

  static std::string labelOf(const zv::Handle<zv::Text>& text) {
    return text ? text->text() : "<none>";
  }
  static int shown(zv::Node* figures) {
    int n = 0;
    for (std::size_t k = 0; k < figures->childCount(); ++k)
      n += figures->child(k)->activeSelf() ? 1 : 0;
    return n;
  }
  std::string Digits(const Level* level) const {
    return level->number1->text() + level->number2->text();
  }
  // Sets the answer by pad presses from 00.
  static void Enter(Level* level, int value) {
    // 37 takes three presses of 10 and seven of 1. The pad must stand at 00 and the value lie
    // within 0 to 99, since presses add to what is there and each digit wraps by itself.
    for (int t = 0; t < value / 10; ++t) level->Input(10);
    for (int u = 0; u < value % 10; ++u) level->Input(1);
  }

  Level* lo_ = nullptr;
  std::vector<Move> moves_;
  std::vector<std::string> addLabels_;
  std::vector<std::string> subLabels_;
  std::vector<int> addShown_;
  std::vector<int> subShown_;
};

TEST_F(MathTest, TemplateHasTheHouseGroupsAndPadAndRegisters) {
  Level* level = MakeLevel({Step(50, 1)});
  ASSERT_TRUE(level);
  EXPECT_TRUE(errors_.empty()) << FirstError();
  ASSERT_TRUE(level->addTrans && level->subTrans && level->numberParent && level->anim);
  EXPECT_GE(level->subTrans->childCount(), level->addTrans->childCount());
  EXPECT_EQ(level->anim->currentState(), "计算房子");
  EXPECT_FALSE(level->numberParent->activeSelf());
  // The groups' containers start where the street begins for each.
  EXPECT_EQ(level->addTrans->parent()->anchoredPosition(), Level::kAddStart);
  EXPECT_EQ(level->subTrans->parent()->anchoredPosition(), Level::kSubStart);
  // The positions above are the starting ones; by the time the question is asked, both containers
  // must have travelled to their end x.
  ASSERT_TRUE(Asked(level));
  EXPECT_FLOAT_EQ(level->addTrans->parent()->anchoredPosition().x, Level::kAddEndX);
  EXPECT_FLOAT_EQ(level->subTrans->parent()->anchoredPosition().x, Level::kSubEndX);

  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/Math.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/计算能力.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
}

TEST_F(MathTest, ShippedTuningLoadsCleanlyAndFitsNineTrialsInTheClock) {
  const MathTuning tuning = LoadMathTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_FLOAT_EQ(tuning.timeLimit, 90.0f);
  EXPECT_EQ(tuning.lifeMax, 3);
  // Nine trials of events leave at least three seconds per answer.
  double events = 0.0;
  // Takes the steps in order, each loopCount times, up to nine trials. Nine answers of 3 s need 27
  // s, so with a 90 s clock the moves may use at most 63 s.
  int trials = 0;
  for (const MathConfig& step : tuning.configs)
    for (int k = 0; k < step.loopCount && trials < 9; ++k, ++trials)
      events += step.count * (0.3 + step.waitTime + step.moveTime);
  EXPECT_EQ(trials, 9);
  EXPECT_LE(events + 9 * 3.0, tuning.timeLimit);
}

TEST_F(MathTest, CountStaysWithinZeroToNinetyNineAndFiguresAndLabelsFollowTheGroups) {
  for (int seed : {1, 2, 3}) {
    zv::Random::InitState(static_cast<std::uint32_t>(seed));
    moves_.clear();
    addLabels_.clear();
    subLabels_.clear();
    addShown_.clear();
    subShown_.clear();
    Level* level = MakeLevel({Step(100, 40), Step(0, 40)});
    ASSERT_TRUE(Asked(level));
    ASSERT_EQ(moves_.size(), 40u);
    int count = 0;
    bool single = false;
    for (std::size_t i = 0; i < moves_.size(); ++i) {
      const Move& m = moves_[i];
      EXPECT_GE(m.add, 0);
      EXPECT_GE(m.sub, 0);
      EXPECT_LE(m.add, 9);
      // Compared with the count before this move, so people entering in the same move cannot make
      // up for those leaving. With 5 inside, sub may be at most 5 whatever add is.
      EXPECT_LE(m.sub, count) << "nobody leaves who is not inside";
      // At 0 nobody can leave and at 99 nobody can enter, so a group moving alone is allowed there
      // and does not count against the 100 percent step.
      if (count > 0 && count < 99) single = single || m.sub == 0 || m.add == 0;
      count += m.add - m.sub;
      EXPECT_EQ(m.count, count);
      EXPECT_GE(count, 0);
      EXPECT_LE(count, 99);
      EXPECT_EQ(addShown_[i], m.add);
      EXPECT_EQ(subShown_[i], m.sub);
      EXPECT_EQ(addLabels_[i], m.add >= 5 ? std::to_string(m.add) : "");
      EXPECT_EQ(subLabels_[i], m.sub >= 5 ? std::to_string(m.sub) : "");
    }
    EXPECT_EQ(moves_[0].sub, 0) << "the house starts empty";
    EXPECT_EQ(level->resoult, count);
    EXPECT_FALSE(single) << "with both at 100 percent both groups move whenever they can";
    // The second step moves both groups only one time in a hundred.
    Enter(level, level->resoult);
    // Emptied before confirming, so the list holds just the second trial's moves. The label and
    // figure lists no longer match it by index, but they are not read again for this seed.
    moves_.clear();
    level->OnConfirm();
    ASSERT_TRUE(Asked(level));
    int singles = 0;
    for (const Move& m : moves_) singles += (m.add == 0 || m.sub == 0) ? 1 : 0;
    // At one in a hundred, 40 moves give 0.4 double moves on average; the bound lets three
    // through.
    EXPECT_GE(singles, 37);
    zv::Scene::Destroy(level->node());
    driver_.RunFrames(1);
  }
}

struct DigitCase {
  const char* name;
  int start;
  int value;
  int expected;
};

void PrintTo(const DigitCase& c, std::ostream* os) {
  *os << c.name;
}

class MathDigitTest : public MathTest, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(MathDigitTest, DigitWrapsWithoutTouchingTheOther) {
  const DigitCase& c = GetParam();
  // With no moves to watch, the pad opens at once at 00, which is why a 0.1 s timeout is enough.
  Level* level = MakeLevel({Step(50, 0)});
  ASSERT_TRUE(Asked(level, 0.1));
  Enter(level, c.start);
  ASSERT_EQ(level->inputResoult, c.start);
  // One press changes one digit modulo 10 without a carry: 30 with -1 gives 39, not 29, and 95
  // with 10 gives 05, not 105.
  level->Input(c.value);
  EXPECT_EQ(level->inputResoult, c.expected);
  EXPECT_EQ(Digits(level), (c.expected < 10 ? "0" : "") + std::to_string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, MathDigitTest,
                         ::testing::Values(DigitCase{"UnitsDownFromZero", 30, -1, 39},
                                           DigitCase{"UnitsUpFromNine", 49, 1, 40},
                                           DigitCase{"UnitsUp", 12, 1, 13},
                                           DigitCase{"TensDownFromZero", 7, -10, 97},
                                           DigitCase{"TensUpFromNine", 95, 10, 5},
                                           DigitCase{"TensUp", 25, 10, 35}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MathTest, CountZeroShowsThePadAtOnceAndZeroIsRight) {
  Level* level = MakeLevel({Step(50, 0)});
  ASSERT_TRUE(level);
  EXPECT_TRUE(level->numberParent->activeSelf());
  EXPECT_EQ(Digits(level), "00");
  EXPECT_EQ(level->resoult, 0);
  level->OnConfirm();
  EXPECT_EQ(level->score, 3);
}

TEST_F(MathTest, RightAnswerAddsThreeWrongCostsALifeAndTheNextTrialFollows) {
  Level* level = MakeLevel({Step(50, 3, 1), Step(50, 2)}, 3);
  ASSERT_TRUE(Asked(level));
  EXPECT_EQ(moves_.size(), 3u);
  Enter(level, level->resoult);
  moves_.clear();
  level->OnConfirm();
  EXPECT_EQ(level->score, 3);
  EXPECT_FLOAT_EQ(level->life, 3.0f);
  // The next trial starts at once with the pad hidden and the house greeting again.
  EXPECT_FALSE(level->numberParent->activeSelf());
  EXPECT_EQ(level->configIndex, 1);
  ASSERT_TRUE(Asked(level));
  EXPECT_EQ(moves_.size(), 2u);
  // One more than the result is bound to be wrong, and the remainder keeps it within two digits:
  // 99 becomes 0 rather than 100.
  Enter(level, (level->resoult + 1) % 100);
  level->OnConfirm();
  EXPECT_EQ(level->score, 3);
  EXPECT_FLOAT_EQ(level->life, 2.0f);
  // Past the last step the last one is kept.
  EXPECT_EQ(level->currentConfig.count, 2);
  // Confirming while the people walk does nothing.
  level->OnConfirm();
  EXPECT_FLOAT_EQ(level->life, 2.0f);
}

TEST_F(MathTest, LastLifeEndsTheLevelWithoutANewTrial) {
  Level* level = MakeLevel({Step(50, 2)}, 1);
  ASSERT_TRUE(Asked(level));
  Enter(level, (level->resoult + 1) % 100);
  level->OnConfirm();
  EXPECT_TRUE(level->done);
  EXPECT_TRUE(level->numberParent->activeSelf());
  const std::size_t movesBefore = moves_.size();
  // Game time has to run for a wrongly started trial to show itself. Its two moves would take
  // about 0.8 s by the formula of the tuning test, well within the 2 s.
  driver_.SetTimeScale(1.0);
  driver_.Advance(2.0);
  EXPECT_EQ(moves_.size(), movesBefore);
}

TEST_F(MathTest, KeysChooseTheDigitStepItAndConfirm) {
  Level* level = MakeLevel({Step(50, 0)});
  ASSERT_TRUE(Asked(level, 0.1));
  auto press = [this](zv::Key key) {
    zv::EventSystem::Instance().PostKey(key, true);
    driver_.RunFrames(1);
    zv::EventSystem::Instance().PostKey(key, false);
    driver_.RunFrames(1);
  };
  // From 00 with the units chosen, Up gives 01, Left picks the tens, Down wraps them to 91, Right
  // returns to the units, and two Downs give 90 and then 99.
  press(zv::Key::Up);
  press(zv::Key::Left);
  EXPECT_TRUE(level->tensMark->activeSelf());
  EXPECT_FALSE(level->unitsMark->activeSelf());
  press(zv::Key::Down);
  press(zv::Key::Right);
  press(zv::Key::Down);
  press(zv::Key::Down);
  EXPECT_EQ(Digits(level), "99");
  // A trial without moves has the result 0, so confirming 99 is wrong and costs one of the 100
  // lives.
  press(zv::Key::Enter);
  EXPECT_FLOAT_EQ(level->life, 99.0f);
}

struct TuningCase {
  const char* name;
  const char* text;
  const char* field;  // nullptr: no error
  std::function<double(const MathTuning&)> value;
  double expected;
};

void PrintTo(const TuningCase& c, std::ostream* os) {
  *os << c.name;
}

class MathTuningTest : public MathTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(MathTuningTest, ParsesOrRepairsNamingFileAndField) {
  const TuningCase& c = GetParam();
  const MathTuning tuning = ParseMathTuning(c.text);
  EXPECT_DOUBLE_EQ(c.value(tuning), c.expected);
  if (!c.field) {
    EXPECT_TRUE(errors_.empty()) << FirstError();
    return;
  }
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(kMathTuningPath), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find(c.field), std::string::npos) << errors_[0];
}

// Numbers out of range are pulled to a limit rather than rejected: 1e30 becomes 10 and -3 becomes
// 0. An empty step object raises no error, and an empty step list ends up with one step.
INSTANTIATE_TEST_SUITE_P(
    Cases, MathTuningTest,
    ::testing::Values(
        TuningCase{"Valid", R"({"addFigures": 6, "subFigures": 8, "configs": [{"count": 4}]})",
                   nullptr, [](const MathTuning& t) { return t.configs[0].count; }, 4.0},
        TuningCase{"NoSteps", R"({"configs": []})", "configs",
                   [](const MathTuning& t) { return t.configs.size(); }, 1.0},
        TuningCase{"FewerLeaving", R"({"addFigures": 8, "subFigures": 5, "configs": [{}]})",
                   "subFigures", [](const MathTuning& t) { return t.subFigures; }, 8.0},
        TuningCase{"NoFigures", R"({"addFigures": 0, "configs": [{}]})", "addFigures",
                   [](const MathTuning& t) { return t.addFigures; }, 1.0},
        TuningCase{"EndlessWalk", R"({"configs": [{}, {"moveTime": 1e30}]})", "configs[1].moveTime",
                   [](const MathTuning& t) { return t.configs[1].moveTime; }, 10.0},
        TuningCase{"NegativeCount", R"({"configs": [{"count": -3}]})", "configs[0].count",
                   [](const MathTuning& t) { return t.configs[0].count; }, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
