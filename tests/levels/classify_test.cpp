/*
 * Plays the card sorting level: OnClick, a swipe or an arrow key sends the front card left or
 * right, and kind 1 belongs left, kind 2 right. A choice is reported through OnSorted, which the
 * fixture collects in sorted_; the card then flies out under freeCardParent, fades and joins
 * freeCard for reuse while the others move up a place. Score, clock and sorted_ change at once,
 * but tweened positions need the driver to advance first. The tuning tests feed text to the parser
 * and check the repaired values and the errors collected.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_event_data.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "level_fixture.h"
#include "levels/classify/classify_config.h"
#include "levels/classify/level_object_classify.h"

namespace {

using Level = LevelObject_Classify;

constexpr const char* kLevelName = "反应2";
// Given to the level as its card tween time, so that waits can be written as multiples of it.
constexpr float kTween = 0.1f;

struct Sorted {
  int dir;
  int kind;
  // Whether the choice was correct, not whether it went to the right-hand side; that is dir, -1
  // for left and 1 for right.
  bool right;
};

class ClassifyTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // A fixed seed keeps the random draws the same from run to run.
    zv::Random::InitState(7u);
  }

  Level* MakeLevel(float timeLimit = 30.0f) {
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      lo.timeLimit = timeLimit;
      lo.cardTweenTime = kTween;
      lo.OnSorted.Add([this](int dir, int kind, bool right) {
        sorted_.push_back({dir, kind, right});
      });
    });
    // An ASSERT cannot be used in a function that returns a value, so callers check the pointer
    // again themselves.
    EXPECT_TRUE(level);
    return level;
  }

  // Calls the handler directly with a movement delta, without the event system and its drag
  // threshold, so deltas as small as 4.9 reach the level.
  static void Swipe(Level* level, float dx) {
    zv::PointerEventData e;
    e.delta = {dx, 0.0f};
    level->OnBeginDrag(e);
  }

  // Every card of the stack at its place: index i at (0, 50 i), 0.95^i, opaque, drawn
  // behind the cards in front of it.
  static void ExpectStackInPlace(const Level* level) {
    ASSERT_EQ(level->cards.size(), static_cast<std::size_t>(level->showCount));
    const zv::Node* parent = level->cardParent.get();
    for (std::size_t i = 0; i < level->cards.size(); ++i) {
      const ClassifyCard* card = level->cards[i];
      const float fi = static_cast<float>(i);
      EXPECT_EQ(card->trans->parent(), parent);
      EXPECT_EQ(card->trans->name(), std::to_string(i));
      EXPECT_NEAR(card->trans->anchoredPosition().x, 0.0f, 1e-3f);
      EXPECT_NEAR(card->trans->anchoredPosition().y, 50.0f * fi, 1e-3f);
      EXPECT_NEAR(card->trans->localScale().x, std::pow(0.95f, fi), 1e-4f);
      EXPECT_FLOAT_EQ(card->canvasGroup->alpha(), 1.0f);
      // Later children are drawn on top, so card 0 has to be the last child and card i the one i
      // places before it.
      EXPECT_EQ(parent->child(parent->childCount() - 1 - i), card->trans.get());
    }
  }

  std::vector<Sorted> sorted_;
};

TEST_F(ClassifyTest, TemplateShowsTheFullStackAtOnceAndRegisters) {
  Level* level = MakeLevel();
  ASSERT_TRUE(level);
  EXPECT_TRUE(errors_.empty()) << FirstError();
  ExpectStackInPlace(level);
  for (const ClassifyCard* card : level->cards) {
    ASSERT_TRUE(card->icon1 && card->icon2 && card->backGround);
    EXPECT_EQ(card->icon1->activeSelf(), card->type == 1);
    EXPECT_EQ(card->icon2->activeSelf(), card->type == 2);
    EXPECT_EQ(card->backGround->color(), card->type == 1 ? card->color1 : card->color2);
  }
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/Classify.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/反应2.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
}

TEST_F(ClassifyTest, ShippedTuningLoadsCleanly) {
  const ClassifyTuning tuning = LoadClassifyTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_FLOAT_EQ(tuning.timeLimit, 30.0f);
  EXPECT_EQ(tuning.lifeMax, 0);
  EXPECT_EQ(tuning.showCount, 6);
}

struct JudgeCase {
  const char* name;
  int kind;
  int dir;
  int score;
  float timeTaken;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name rather
// than as raw bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) {
  *os << c.name;
}

class ClassifyJudgeTest : public ClassifyTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(ClassifyJudgeTest, RightSideScoresWrongSideCostsFiveSecondsAndTheCardLeavesEitherWay) {
  const JudgeCase& c = GetParam();
  Level* level = MakeLevel();
  ASSERT_TRUE(level);
  ClassifyCard* front = level->cards.front();
  ClassifyCard* second = level->cards[1];
  // The dealt kind is random, so the case sets its own.
  front->SetCard(c.kind);
  const float before = level->time;
  level->OnClick(c.dir);
  EXPECT_EQ(level->score, c.score);
  // No frame runs between the two readings, so the difference is the penalty alone.
  EXPECT_NEAR(before - level->time, c.timeTaken, 1e-4f);
  ASSERT_EQ(sorted_.size(), 1u);
  EXPECT_EQ(sorted_[0].right, c.score == 1);
  // The card flies to the side chosen and fades; the next card is now the front one.
  EXPECT_EQ(front->trans->parent(), level->freeCardParent.get());
  EXPECT_EQ(level->cards.front(), second);
  // The card joins freeCard when its flight is over; the end position and the hidden state checked
  // below do not hold before that.
  ASSERT_TRUE(driver_.RunUntil([&] { return !level->freeCard.empty(); }, 1.0));
  // For dir 0 this is 300 * 0 = 0: without a side the card fades where it is.
  EXPECT_NEAR(front->trans->anchoredPosition().x, 300.0f * static_cast<float>(c.dir), 1e-3f);
  EXPECT_FALSE(front->gameObject->activeSelf());
  ExpectStackInPlace(level);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassifyJudgeTest,
                         ::testing::Values(JudgeCase{"BlueLeft", 1, -1, 1, 0.0f},
                                           JudgeCase{"RedRight", 2, 1, 1, 0.0f},
                                           JudgeCase{"BlueRight", 1, 1, 0, 5.0f},
                                           JudgeCase{"RedLeft", 2, -1, 0, 5.0f},
                                           JudgeCase{"NoSide", 1, 0, 0, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassifyTest, FreedCardIsReusedAtTheBackWithItsNewKind) {
  Level* level = MakeLevel();
  ASSERT_TRUE(level);
  ClassifyCard* first = level->cards.front();
  level->OnClick(1);
  // Nothing is free yet while the first card flies, so a seventh record joins the six shown.
  EXPECT_EQ(level->madeCards(), 7u);
  ASSERT_TRUE(driver_.RunUntil([&] { return !level->freeCard.empty(); }, 1.0));
  ASSERT_EQ(level->freeCard.front(), first);

  level->OnClick(-1);
  // No new node: the free card joined the stack at the back, one place behind the last,
  // and fades in to its place.
  EXPECT_EQ(level->madeCards(), 7u);
  EXPECT_TRUE(level->freeCard.empty());
  ASSERT_EQ(level->cards.back(), first);
  EXPECT_TRUE(first->gameObject->activeSelf());
  EXPECT_EQ(first->trans->parent(), level->cardParent.get());
  EXPECT_EQ(first->icon1->activeSelf(), first->type == 1);
  EXPECT_EQ(first->icon2->activeSelf(), first->type == 2);
  EXPECT_LT(first->canvasGroup->alpha(), 0.5f);
  driver_.Advance(2.0 * kTween);
  ExpectStackInPlace(level);
}

TEST_F(ClassifyTest, RapidChoicesRestartTheTweensFromWhereTheCardsAre) {
  Level* level = MakeLevel();
  ASSERT_TRUE(level);
  for (int i = 0; i < 5; ++i) {
    level->OnClick(i % 2 == 0 ? 1 : -1);
    driver_.RunFrames(1);
  }
  EXPECT_EQ(sorted_.size(), 5u);
  driver_.Advance(3.0 * kTween);
  ExpectStackInPlace(level);
  // Every card that flew out has come back to the free list; at most stack + flying
  // records were ever made.
  EXPECT_EQ(level->freeCard.size() + level->cards.size(), level->madeCards());
  // Six in the stack plus one for each of the five choices.
  EXPECT_LE(level->madeCards(), 11u);
}

struct SwipeCase {
  const char* name;
  float dx;
  int sortedDir;  // 0: ignored
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
  *os << c.name;
}

class ClassifySwipeTest : public ClassifyTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(ClassifySwipeTest, SwipeSortsFromFiveUnitsOnAndHoldsTheButtonsHalfASecond) {
  const SwipeCase& c = GetParam();
  Level* level = MakeLevel();
  ASSERT_TRUE(level);
  driver_.Advance(1.0);
  // The limit is inclusive and the same on both sides: 4.9 is ignored, 5.0 sorts.
  Swipe(level, c.dx);
  if (c.sortedDir == 0) {
    EXPECT_TRUE(sorted_.empty());
    // An ignored swipe does not hold the buttons back.
    level->OnClick(1);
    EXPECT_EQ(sorted_.size(), 1u);
    return;
  }
  ASSERT_EQ(sorted_.size(), 1u);
  EXPECT_EQ(sorted_[0].dir, c.sortedDir);
  // At 0.4 seconds the click is refused; at 0.4 + 0.15 = 0.55 it counts, so the refused click did
  // not restart the half second.
  driver_.Advance(0.4);
  level->OnClick(1);
  EXPECT_EQ(sorted_.size(), 1u);
  driver_.Advance(0.15);
  level->OnClick(1);
  EXPECT_EQ(sorted_.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifySwipeTest,
    ::testing::Values(SwipeCase{"Still", 0.0f, 0}, SwipeCase{"JustShortLeft", -4.9f, 0},
                      SwipeCase{"JustShortRight", 4.9f, 0}, SwipeCase{"FiveLeft", -5.0f, -1},
                      SwipeCase{"FiveRight", 5.0f, 1}, SwipeCase{"LongLeft", -80.0f, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassifyTest, ArrowKeysSortLeftAndRight) {
  Level* level = MakeLevel();
  ASSERT_TRUE(level);
  driver_.RunFrames(1);
  for (zv::Key key : {zv::Key::Left, zv::Key::Right}) {
    zv::EventSystem::Instance().PostKey(key, true);
    driver_.RunFrames(1);
    zv::EventSystem::Instance().PostKey(key, false);
    driver_.RunFrames(1);
  }
  ASSERT_EQ(sorted_.size(), 2u);
  EXPECT_EQ(sorted_[0].dir, -1);
  EXPECT_EQ(sorted_[1].dir, 1);
}

TEST_F(ClassifyTest, NewCardsAreRedSlightlyMoreOftenThanBlue) {
  // Clicking right is wrong for about half the cards, at 5 seconds each. The limit of 0 keeps
  // these penalties from ending the level after a few sorts.
  Level* level = MakeLevel(0.0f);
  ASSERT_TRUE(level);
  constexpr int kSorts = 4000;
  for (int i = 0; i < kSorts; ++i) level->OnClick(1);
  int red = 0;
  // The division below uses kSorts and not sorted_.size(), so refused clicks would lower the share
  // too.
  for (const Sorted& s : sorted_) red += s.kind == 2 ? 1 : 0;
  // 51 % of 4000 with three standard deviations (about 2.4 %) either side.
  EXPECT_NEAR(static_cast<double>(red) / kSorts, 0.51, 0.024);
}

TEST_F(ClassifyTest, WrongCardsRunTheClockOutAndEndTheLevel) {
  Level* level = MakeLevel(12.0f);
  ASSERT_TRUE(level);
  // Three mistakes cost 15 seconds out of 12, so the clock has to stop at 0 and not at -3.
  for (int i = 0; i < 3; ++i) {
    level->cards.front()->SetCard(1);
    level->OnClick(1);
  }
  EXPECT_FLOAT_EQ(level->time, 0.0f);
  ASSERT_TRUE(driver_.RunUntil([&] { return level->done; }, 0.5));
  // The result panel has recorded the run.
  EXPECT_EQ(Item(kLevelName).saveData.playCount, 1);
  // Once over, nothing sorts.
  const std::size_t sortedBefore = sorted_.size();
  level->OnClick(-1);
  // Ten times the distance that sorts during play, so it is refused because the level is over.
  Swipe(level, -50.0f);
  EXPECT_EQ(sorted_.size(), sortedBefore);
}

struct TuningCase {
  const char* name;
  const char* text;
  const char* field;  // nullptr: no error
  std::function<double(const ClassifyTuning&)> value;
  double expected;
};

void PrintTo(const TuningCase& c, std::ostream* os) {
  *os << c.name;
}

class ClassifyTuningTest : public ClassifyTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(ClassifyTuningTest, ParsesOrRepairsNamingFileAndField) {
  const TuningCase& c = GetParam();
  const ClassifyTuning tuning = ParseClassifyTuning(c.text);
  EXPECT_DOUBLE_EQ(c.value(tuning), c.expected);
  if (!c.field) {
    EXPECT_TRUE(errors_.empty()) << FirstError();
    return;
  }
  // A repair reports exactly one error. Stopping here also keeps errors_[0] below from reading an
  // empty list.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(kClassifyTuningPath), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find(c.field), std::string::npos) << errors_[0];
}

// A card count goes to the nearest bound, 0 to 1 and 500 to 12, while a time limit of 0 comes back
// as 30. 1e30 is still a finite number, so that case tests the upper bound and not overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyTuningTest,
    ::testing::Values(TuningCase{"Valid", R"({"timeLimit": 45, "showCount": 4})", nullptr,
                                 [](const ClassifyTuning& t) { return t.showCount; }, 4.0},
                      TuningCase{"Untimed", R"({"timeLimit": 0})", "timeLimit",
                                 [](const ClassifyTuning& t) { return t.timeLimit; }, 30.0},
                      TuningCase{"NoCards", R"({"showCount": 0})", "showCount",
                                 [](const ClassifyTuning& t) { return t.showCount; }, 1.0},
                      TuningCase{"TallStack", R"({"showCount": 500})", "showCount",
                                 [](const ClassifyTuning& t) { return t.showCount; }, 12.0},
                      TuningCase{"EndlessTween", R"({"tweenTime": 1e30})", "tweenTime",
                                 [](const ClassifyTuning& t) { return t.tweenTime; }, 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
