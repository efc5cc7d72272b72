#include "board.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "core/core_test_env.h"
#include "level_table.h"
#include "levels/kit/press_pad.h"
#include "levels/time/level_object_time.h"
#include "player_model.h"
#include "session.h"

namespace {

using calibrate::Board;

class BoardTest : public coretest::CoreTest {};

// A press given a moment inside a frame reaches the level at that moment, by pointer on
// the button's screen centre and by key.
struct PressCase {
  const char* name;
  bool byKey;
  double at;  // game seconds
};

void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

class BoardPressTest : public BoardTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(BoardPressTest, StopwatchStopsAtThePressNotAtTheFrame) {
  const PressCase& c = GetParam();
  Board board("时间精准", 3u);
  ASSERT_TRUE(board.ok());
  auto* level = board.root()->GetComponent<LevelObject_Time>();
  ASSERT_TRUE(level);
  const double started = board.now() - Board::kFrame;
  if (c.byKey)
    board.KeyPress(zv::Key::Space, c.at);
  else
    board.Tap(*level->stopButton->node(), c.at);
  while (!level->isClick && board.now() < c.at + 1.0) board.Step();
  ASSERT_TRUE(level->isClick);
  EXPECT_NEAR(level->timer, c.at - started, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(InsideFrames, BoardPressTest,
                         ::testing::Values(PressCase{"tap_early_in_a_frame", false, 4.0021},
                                           PressCase{"tap_late_in_a_frame", false, 9.9987},
                                           PressCase{"key_mid_frame", true, 6.0093}));

// A model that taps the first grid tile of 色彩感知 every half second, whatever it shows.
class TileTapper : public calibrate::PlayerModel {
 public:
  void See(Board& board, calibrate::Human& human) override {
    if (board.now() < next_) return;
    if (zv::Node* tile = board.Find("Board/Grid/Tile0")) board.Tap(*tile, board.now() + 0.1);
    next_ = board.now() + human.Uniform(0.4, 0.6);
  }

 private:
  double next_ = 0.0;
};

TEST_F(BoardTest, APlayerPlaysTheSameWhateverElseRanBefore) {
  const calibrate::CalibratedLevel* level = calibrate::FindLevel("color_matrix");
  ASSERT_TRUE(level);
  calibrate::ModelFactory tapper = [](calibrate::Human&) { return std::make_unique<TileTapper>(); };
  const auto seeds = calibrate::SeedsOf(1, *level, 7);
  const calibrate::RunResult first = calibrate::PlayOnce(*level, tapper, seeds);
  calibrate::PlayOnce(*level, tapper, calibrate::SeedsOf(1, *level, 8));
  const calibrate::RunResult again = calibrate::PlayOnce(*level, tapper, seeds);
  // Taps that land score, taps that miss cost time: the run is a real one.
  EXPECT_GT(first.score, 0);
  EXPECT_LT(first.seconds, 60.0);
  EXPECT_EQ(first.score, again.score);
  EXPECT_DOUBLE_EQ(first.seconds, again.seconds);
  EXPECT_NE(seeds.game, calibrate::SeedsOf(1, *level, 8).game);
  EXPECT_NE(seeds.game, calibrate::SeedsOf(2, *level, 7).game);
}

}  // namespace
