/*
 * Checks the control precision level: a board grows while a press is held, tips over on release,
 * and is judged against the gap and the platform beyond it. ControlPrecisionTest records the
 * controller's verdicts and counts how often the level ends. Most tests drive the controller with
 * explicit press and release times and then advance simulated time through the tipping, walking
 * and panning; others post real input events. The remaining tests cover the tuning, the random
 * ranges, the reuse of nodes and the rendered picture.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/ui_raycaster.h"
#include "engine/render/display.h"
#include "engine/render/pixels.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/world/sprite_renderer.h"
#include "level_fixture.h"
#include "levels/control_precision/control_precision_config.h"
#include "levels/control_precision/control_precision_controller.h"
#include "levels/control_precision/level_object_control_precision.h"
#include "levels/kit/press_pad.h"
#include "levels/kit/world_view.h"

namespace {

using Level = LevelObject_ControlPrecision;
using Controller = ControlPrecisionController;
using State = Controller::LevelState;

constexpr const char* kLevelName = "控制精准";

class ControlPrecisionTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    zv::Random::InitState(11);
  }

  Level* MakeLevel() {
    // OnDone is hooked in the setup lambda, while the controller's own event is hooked afterwards,
    // once the controller is known to exist.
    Level* level = LevelTest::MakeLevel<Level>(
        kLevelName, [this](Level& lo) { lo.events.OnDone.Add([this] { ++ends_; }); });
    EXPECT_TRUE(level && level->controller);
    if (level && level->controller)
      level->controller->OnJudged.Add([this](State s) { judged_.push_back(s); });
    return level;
  }

  static Controller* C(Level* level) { return level->controller.get(); }
  static double Now() { return zv::Engine::Instance().time().time; }
  static zv::Node* Board(Level* level) { return C(level)->currWoodBoardRender->node(); }
  // The board is measured along its own y axis, so its length stays in size().y after it has been
  // tipped over.
  static float BoardLength(Level* level) { return C(level)->currWoodBoardRender->size().y; }
  // Input open and the newest platform in place.
  bool Settled(Level* level, double timeout = 10.0) {
    // Both conditions are needed, because input is already open while the first platform is still
    // rising. The rise ends at exactly -10, so comparing floats for equality works.
    return driver_.RunUntil(
        [level] {
          const Controller* c = C(level);
          return !c->systemPerformAction && c->currentPlatformTrans->localPosition().y == -10.0f;
        },
        timeout);
  }
  // Presses now and releases after hold seconds of growth.
  static void Grow(Level* level, double hold) {
    // Growth follows from the two times passed in, not from frames: a hold of 0.5 gives 2.5 + 6 *
    // 0.5 = 5.5 without running one.
    const double t = Now();
    C(level)->StartMakingWood(t);
    C(level)->EndMakingWood(t + hold);
  }
  // The hold that lays the board onto the middle of the next platform.
  static double GoodHold(Level* level) {
    const Controller* c = C(level);
    // Inverts length = 2.5 + 6 * hold. A gap of 4 and a platform of 3.5 need length 5.75, so the
    // hold is 3.25 / 6, about 0.54 seconds.
    return (c->currentGapLength + 0.5 * c->currentPlatformLength - 2.5) / 6.0;
  }

  // Verdicts in the order they were given.
  std::vector<State> judged_;
  // Times OnDone fired; a finished run must leave this at 1.
  int ends_ = 0;
};

TEST_F(ControlPrecisionTest, WorldStartsAtItsFixedGeometry) {
  Level* level = MakeLevel();
  Controller* c = C(level);
  EXPECT_EQ(level->lifeMax, 1);
  EXPECT_NEAR(c->playerTrans->localPosition().x, -17.0f / 3.0f, 1e-5f);
  EXPECT_EQ(c->playerTrans->localPosition().y, -4.5f);
  zv::Node* start = c->allPlatFormsTrans->child(0);
  // Platform positions are centres: x -5 with width 4 puts the right edge at -3, from which the
  // first gap is measured.
  EXPECT_EQ(start->localPosition(), (zv::Vec2{-5.0f, -10.0f}));
  EXPECT_EQ(start->GetComponent<zv::SpriteRenderer>()->size(), (zv::Vec2{4.0f, 8.0f}));
  EXPECT_EQ(Board(level)->localPosition(), (zv::Vec2{-3.15f, -4.75f}));
  EXPECT_EQ(BoardLength(level), 2.5f);
  EXPECT_EQ(Board(level)->child(0)->localPosition(), (zv::Vec2{0.0f, -1.45f}));
  // The first new platform rises from y -20, its left edge a gap right of the start's.
  ASSERT_EQ(c->allPlatFormsTrans->childCount(), 2u);
  zv::Node* next = c->currentPlatformTrans.get();
  EXPECT_EQ(next->localPosition().y, -20.0f);
  // Centre less half the width is the left edge; a gap of 4 puts it at x = 1.
  EXPECT_NEAR(next->localPosition().x - 0.5f * c->currentPlatformLength,
              -3.0f + c->currentGapLength, 1e-4f);
  ASSERT_TRUE(Settled(level));
  EXPECT_EQ(next->localPosition().y, -10.0f);
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/ControlPrecision.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/控制精准.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
  EXPECT_TRUE(errors_.empty()) << FirstError();
}

TEST_F(ControlPrecisionTest, TuningHasOneLife) {
  const ControlPrecisionConfig shipped = LoadControlPrecisionConfig();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_EQ(shipped.lifeMax, 1);
  EXPECT_EQ(shipped.woodExtendSpeed, 6.0f);
  // Any run has one life, so a 3 in the file is set back to 1 and reported as an error.
  EXPECT_EQ(ParseControlPrecisionConfig(R"({"lifeMax": 3})").lifeMax, 1);
  EXPECT_FALSE(errors_.empty());
}

TEST_F(ControlPrecisionTest, ABoardReleasedAtOnceIsTooShortAndEndsTheRun) {
  Level* level = MakeLevel();
  // A hold of zero leaves the starting length of 2.5. The smallest gap is 2.8 and a board may fall
  // short by 0.15, so 2.65 is the least that could pass.
  Grow(level, 0.0);
  EXPECT_TRUE(C(level)->rotatingWood);
  // Long enough for the board to finish tipping and be judged, but the level has yet to end.
  driver_.Advance(1.1);
  EXPECT_EQ(judged_, std::vector<State>{State::WoodShort});
  EXPECT_EQ(Board(level)->localRotation(), 270.0f);
  EXPECT_EQ(C(level)->currentWoodLength, 2.5f);
  driver_.Advance(1.1);
  EXPECT_EQ(ends_, 1);
  EXPECT_TRUE(level->done);
  EXPECT_EQ(level->score, 0);
}

TEST_F(ControlPrecisionTest, JudgementAtTheBoundaryLengths) {
  Level* level = MakeLevel();
  Controller* c = C(level);
  // Fixed numbers in place of the random ones: boards below 4 - 0.15 = 3.85 are too short, and
  // those from 4 + 2 + 0.3 = 6.3 are too long.
  c->currentGapLength = 4.0f;
  c->currentPlatformLength = 2.0f;
  struct Case {
    float length;
    State state;
  };
  // The lower limit itself still passes while the upper one does not, so both are tested exactly
  // and a thousandth to the failing or passing side.
  for (const Case& k :
       {Case{4.0f - 0.15f - 0.001f, State::WoodShort}, Case{4.0f - 0.15f, State::CanMove},
        Case{5.0f, State::CanMove}, Case{4.0f + 2.0f + 0.3f - 0.001f, State::CanMove},
        Case{4.0f + 2.0f + 0.3f, State::WoodLong}}) {
    c->currentWoodLength = k.length;
    EXPECT_EQ(c->CanMoveForward(), k.state) << k.length;
  }
}

TEST_F(ControlPrecisionTest, TouchesOpenDuringTheFirstRiseAndClosedWhileAnimating) {
  Level* level = MakeLevel();
  Controller* c = C(level);
  // Up without an accepted down does nothing.
  c->EndMakingWood(Now());
  EXPECT_FALSE(c->rotatingWood);
  // The first platform is still rising: a press is accepted.
  ASSERT_TRUE(c->systemPerformAction == false);
  const double t = Now();
  c->StartMakingWood(t);
  EXPECT_TRUE(c->extendingWood);
  // A second press while growing changes nothing: the growth still runs from the first.
  c->StartMakingWood(t + 0.2);
  // If the second press had restarted the growth, the board would be 0.2 * 6 = 1.2 shorter than
  // the next line expects.
  c->EndMakingWood(t + GoodHold(level));
  EXPECT_NEAR(BoardLength(level), c->currentGapLength + 0.5f * c->currentPlatformLength, 1e-3f);
  // Tipping, walking, panning, the board's drop and the platform's rise: closed.
  for (int frame = 0; c->systemPerformAction && frame < 600; ++frame) {
    // Presses on each frame of the turn. The loop's cap of 600 frames, ten seconds at 60 per
    // second, keeps a turn that never finishes from hanging the test.
    c->StartMakingWood(Now());
    EXPECT_FALSE(c->extendingWood) << frame;
    driver_.RunFrames(1);
  }
  // One verdict for the whole turn shows that none of the refused presses started another board.
  EXPECT_EQ(judged_, std::vector<State>{State::CanMove});
  EXPECT_EQ(level->score, 1);
  c->StartMakingWood(Now());
  EXPECT_TRUE(c->extendingWood);
}

TEST_F(ControlPrecisionTest, ATooLongBoardCarriesTheFigurePastThePlatform) {
  Level* level = MakeLevel();
  Controller* c = C(level);
  ASSERT_TRUE(Settled(level));
  // Aims 0.5 past the platform's far edge, beyond the 0.3 that is still allowed.
  Grow(level, (c->currentGapLength + c->currentPlatformLength + 0.5 - 2.5) / 6.0);
  driver_.Advance(1.1);
  EXPECT_EQ(judged_, std::vector<State>{State::WoodLong});
  // The board now lies flat with its position at its centre, so half the length to the right is
  // its far end.
  const float tip = Board(level)->localPosition().x + BoardLength(level) * 0.5f;
  driver_.Advance(3.0);
  // The figure walks on to 0.5 past the board's end, and in the next stretch drops to y -16, where
  // the run ends.
  EXPECT_NEAR(c->playerTrans->localPosition().x, tip + 0.5f, 1e-3f);
  driver_.Advance(1.2);
  EXPECT_EQ(c->playerTrans->localPosition().y, -16.0f);
  EXPECT_EQ(ends_, 1);
}

// The board stops growing at the moment the finger came up, not at the frame after.
class ControlPrecisionEventTest : public ControlPrecisionTest,
                                  public ::testing::WithParamInterface<bool> {
 protected:
  // Presses at the start of a frame and releases the given number of seconds into the frame 30
  // later, then returns the board's length. The last argument of the Post calls is how long before
  // the frame's end the event happened, so frame - after is a release that much after its start.
  float LengthReleasedWithin(double after) {
    Level* level = MakeLevel();
    const zv::Vec2 at = zv::UiRaycaster::ScreenCenter(*level->touchPad->node());
    auto& events = zv::EventSystem::Instance();
    const double frame = zv::HeadlessDriver::kFrameDelta;
    // The parameter chooses the device: true is a pointer on the middle of the touch pad, false is
    // the space bar.
    if (GetParam())
      events.PostPointerDown(0, at, frame);
    else
      events.PostKey(zv::Key::Space, true, frame);
    driver_.RunFrames(30);
    if (GetParam())
      events.PostPointerUp(0, at, frame - after);
    else
      events.PostKey(zv::Key::Space, false, frame - after);
    driver_.RunFrames(1);
    EXPECT_TRUE(C(level)->rotatingWood);
    const float length = BoardLength(level);
    // The level is removed so that the second call in the same test measures a fresh one.
    zv::Scene::Destroy(level->node());
    driver_.RunFrames(1);
    return length;
  }
};

TEST_P(ControlPrecisionEventTest, ReleaseFiveMillisecondsIntoAFrameGrowsFiveMillisecondsMore) {
  OpenDisplay();
  const float atFrameStart = LengthReleasedWithin(0.0);
  const float later = LengthReleasedWithin(0.005);
  // Thirty frames at 60 per second are half a second, so 2.5 + 3 = 5.5. The tolerance equals a
  // tenth of a millisecond of growth.
  EXPECT_NEAR(atFrameStart, 2.5 + 6.0 * 30.0 / 60.0, 6e-4);
  // Five milliseconds add 0.03, checked to within one millisecond of growth. A release rounded to
  // whole frames would show a difference of 0 or 0.1.
  EXPECT_NEAR(later - atFrameStart, 6.0 * 0.005, 6.0 * 0.001);
}

INSTANTIATE_TEST_SUITE_P(ByPointerAndBySpace, ControlPrecisionEventTest, ::testing::Bool());

// The limits expected at one score. The lower gap limit has no field because it is 2.8 at all the
// scores tested.
struct RangeCase {
  int score;
  float gapMax;
  float widthMin;
  float widthMax;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << "score " << c.score;
}

class ControlPrecisionRangeTest : public ControlPrecisionTest,
                                  public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ControlPrecisionRangeTest, GapsAndWidthsFollowTheDifficultyStep) {
  const RangeCase& r = GetParam();
  Level* level = MakeLevel();
  // The generators take their difficulty from the level's score, so setting it here saves playing
  // that many turns.
  level->score = r.score;
  Controller* c = C(level);
  // Started outside the possible range, so the first draw replaces all four.
  float gapLow = 100.0f, gapHigh = 0.0f, widthLow = 100.0f, widthHigh = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    c->GenerateRandomGapLength();
    c->GeneratePlatformLength();
    gapLow = std::min(gapLow, c->currentGapLength);
    gapHigh = std::max(gapHigh, c->currentGapLength);
    widthLow = std::min(widthLow, c->currentPlatformLength);
    widthHigh = std::max(widthHigh, c->currentPlatformLength);
  }
  EXPECT_GE(gapLow, 2.8f);
  EXPECT_LE(gapHigh, r.gapMax);
  // Staying inside the range is not enough: over 2000 draws the extremes must also come close to
  // both limits.
  EXPECT_NEAR(gapLow, 2.8f, 0.05f);
  EXPECT_NEAR(gapHigh, r.gapMax, 0.05f);
  EXPECT_GE(widthLow, r.widthMin - 1e-5f);
  EXPECT_LE(widthHigh, r.widthMax + 1e-5f);
  EXPECT_NEAR(widthLow, r.widthMin, 0.02f);
  EXPECT_NEAR(widthHigh, r.widthMax, 0.02f);
}

// Scores 0 and 3 share one step, and 20 and 60 share the hardest, so the range stops changing at
// high scores.
INSTANTIATE_TEST_SUITE_P(Steps, ControlPrecisionRangeTest,
                         ::testing::Values(RangeCase{0, 6.0f, 3.5f, 4.0f},
                                           RangeCase{3, 6.0f, 3.5f, 4.0f},
                                           RangeCase{8, 6.6f, 2.5f, 3.0f},
                                           RangeCase{20, 7.5f, 1.0f, 1.5f},
                                           RangeCase{60, 7.5f, 1.0f, 1.5f}));

TEST_F(ControlPrecisionTest, RecyclesThreePlatformsAndTwoBoards) {
  Level* level = MakeLevel();
  Controller* c = C(level);
  std::vector<zv::Node*> platforms;
  std::vector<zv::Node*> boards;
  for (int turn = 0; turn < 4; ++turn) {
    ASSERT_TRUE(Settled(level)) << turn;
    // Noted before the board is laid, because finishing the turn moves on to another platform and
    // board.
    platforms.push_back(c->currentPlatformTrans.get());
    boards.push_back(Board(level));
    Grow(level, GoodHold(level));
    ASSERT_TRUE(driver_.RunUntil([&] { return level->score == turn + 1; }, 10.0)) << turn;
  }
  ASSERT_TRUE(Settled(level));
  // Six platforms, counting the start, and five boards have been used by now, yet only three and
  // two nodes exist.
  EXPECT_EQ(c->allPlatFormsTrans->childCount(), 3u);
  EXPECT_EQ(c->allWoodBoardTrans->childCount(), 2u);
  // The third new platform reuses the start platform, the fourth the first new one and
  // the fifth the second.
  EXPECT_NE(platforms[2], platforms[0]);
  EXPECT_NE(platforms[2], platforms[1]);
  EXPECT_EQ(platforms[3], platforms[0]);
  EXPECT_EQ(c->currentPlatformTrans.get(), platforms[1]);
  // With two boards the nodes simply alternate: turns 0, 2 and 4 use the first, turns 1 and 3 the
  // second.
  EXPECT_EQ(boards[2], boards[0]);
  EXPECT_EQ(boards[3], boards[1]);
  EXPECT_EQ(Board(level), boards[0]);
  EXPECT_EQ(judged_, std::vector<State>(4, State::CanMove));
}

TEST_F(ControlPrecisionTest, TheWorldIsDrawnInsideTheLevelOverItsBackdrop) {
  OpenDisplay();
  Level* level = MakeLevel();
  driver_.RunFrames(2);
  zv::Display::Instance().Render();
  zv::Pixels px;
  ASSERT_TRUE(zv::Display::Instance().ReadPixels(px));
  const WorldView* view = level->worldView.get();
  ASSERT_TRUE(view && view->world.get() == level->sceneObject.get());
  const zv::Canvas* canvas = canvas_->GetComponent<zv::Canvas>();
  const zv::Rect rect = view->node()->rect();
  // Canvas units per world unit: a rect 1000 high showing 20 world units would give 50.
  const float k = rect.height / view->viewHeight;
  const zv::Vec2 eye = view->eye->position();
  // Maps a world point to the view's local space, then to a canvas pixel, and returns that pixel's
  // colour. On the way it checks that LocalToWorld undoes the first step.
  auto probe = [&](zv::Vec2 world) {
    const zv::Vec2 local = rect.center() + (world - eye) * k;
    EXPECT_NEAR(view->LocalToWorld(local).x, world.x, 1e-3f);
    const zv::Vec2 pixel = canvas->CanvasToPixel(view->node()->TransformPoint(local));
    return px.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
  };
  // The start platform's pillar is dark, the gap beside it shows the sky of the backdrop.
  EXPECT_LT(probe({-5.0f, -8.0f}).r, 0.35f);
  // The start platform ends at x -3 and the next begins at -0.2 or further right, so x -1.5 lies
  // in the gap whatever was drawn. Height -8 is below the platform's top at -6.
  EXPECT_GT(probe({-1.5f, -8.0f}).r, 0.8f);
}

}  // namespace
