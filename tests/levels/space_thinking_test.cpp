/*
 * Plays a level in which a 4 by 4 map is shown, covered and perhaps turned, and a figure is then
 * steered to the flag from memory. The fixture builds it from one known map and counts two of its
 * events: turns, summed with their sign, and figures placed. Tests wait for input to open, press
 * the arrows, let each step land and then read score, lives, cells and covers. A map ends on the
 * flag or on a skeleton, and the next one is recognised by a further placed figure. Other tests
 * check the shipped maps, the random index picker and the repair of tuning values.
 */
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "level_fixture.h"
#include "levels/space_thinking/level_object_space_thinking.h"
#include "levels/space_thinking/space_thinking_config.h"

namespace {

using Level = LevelObject_SpaceThinking;

constexpr const char* kLevelName = "空间思维";

// A map with the figure in the middle, so every direction has a cell; the flag two cells
// up, skeletons to the left and right.
SpaceThinkingMapConfig MiddleMap() {
  // Given as start cell, skeleton candidates and flag. Cells are row, then column, counted from 1
  // at the top left, so up lowers x: two steps up from {3, 2} reach {1, 2}.
  return {{3, 2}, {{3, 1}, {3, 3}}, {1, 2}};
}

// The first value is how long the map stays open in seconds, so 0.1 gets a level to play quickly.
// Two skeletons are enough to show both candidates of MiddleMap.
SpaceThinkingLevelConfig Step(int rotateCount, int skeletonCount = 2) {
  return {0.1f, rotateCount, skeletonCount};
}

float Length(zv::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// (0, 1) turned counter-clockwise by degrees.
zv::Vec2 UpTurnedBy(float degrees) {
  // Turning (0, 1) by an angle r gives (-sin r, cos r): 90 degrees gives (-1, 0), which is left,
  // and -90 gives right.
  const float r = degrees * 3.14159265f / 180.0f;
  return {-std::sin(r), std::cos(r)};
}

class SpaceThinkingTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // A fixed seed makes the random draws the same on each run; tests that need particular turns
    // seed again before they build a level.
    zv::Random::InitState(7u);
  }

  // The level with one map (listed twice, so every draw takes it) and these steps.
  Level* MakeLevel(std::vector<SpaceThinkingLevelConfig> steps,
                   SpaceThinkingMapConfig map = MiddleMap(), int lifeMax = 3) {
    Level* level = LevelTest::MakeLevel<Level>(kLevelName, [&](Level& lo) {
      // Two entries because the tuning keeps at least two maps in play; being equal, they make the
      // draw irrelevant.
      lo.mapConfigs = {map, map};
      lo.mapNum = 2;
      lo.levelConfigs = std::move(steps);
      lo.lifeMax = lifeMax;
      lo.timeLimit = 0.0f;
      lo.showGridsTime = 0.6f;
      // The handlers write into the fixture's counters, which keep running over all levels one
      // test builds. A test that builds several has to reset net_ itself.
      lo.OnTurn.Add([this](int dir) { net_ += dir; });
      lo.OnPlayerPlaced.Add([this] { ++placed_; });
    });
    EXPECT_TRUE(level);
    return level;
  }

  // Returns at once if input is already open and false on a timeout, so it can't tell one map from
  // the next; NextMap does that.
  bool Playing(Level* level, double timeout = 30.0) {
    return driver_.RunUntil([level] { return level->inputOpen; }, timeout);
  }
  // The next map's figure placed, after the current one ended.
  bool NextMap(Level* level, double timeout = 30.0) {
    // The count is taken at the call, so call this after a map has ended and before the next
    // figure is placed. Otherwise it waits for the map after that one.
    const int before = placed_;
    return driver_.RunUntil([&] { return placed_ > before && level->inputOpen; }, timeout);
  }
  void Walk(Level* level, void (Level::*press)()) {
    (level->*press)();
    // An accepted press sets playerIsMoving straight away, so the wait runs until the step has
    // landed. A press that was ignored leaves it false and the wait ends at once.
    driver_.RunUntil([level] { return !level->playerIsMoving; }, 1.0);
  }
  // Child 0 of a cell is its skeleton, child 1 the flag and child 2 the cover.
  static zv::Node* Marker(Level* level, Vector2Int cell, int which) {
    return level->Cell(cell)->child(static_cast<std::size_t>(which));
  }
  // 1 means the cell is fully covered, 0 that it is fully open.
  static float CoverFill(Level* level, Vector2Int cell) {
    return Marker(level, cell, 2)->GetComponent<zv::Image>()->fillAmount();
  }
  // The picture is a child of the figure's node, so its own rotation can be read apart from the
  // figure's position.
  static zv::Node* Sprite(Level* level) { return level->playerTrans->child(0); }

  // Sum of the turn directions, where a clockwise quarter counts +1 and a counter-clockwise one
  // -1.
  int net_ = 0;
  // Figures placed so far; NextMap compares it to recognise a new map.
  int placed_ = 0;
};

TEST_F(SpaceThinkingTest, TemplateHasTheMapFigureAndArrowsAndRegisters) {
  Level* level = MakeLevel({Step(0)});
  ASSERT_TRUE(level);
  EXPECT_TRUE(errors_.empty()) << FirstError();
  ASSERT_EQ(level->gridParentTrans->childCount(), 16u);
  for (std::size_t i = 0; i < 16; ++i)
    EXPECT_EQ(level->gridParentTrans->child(i)->childCount(), 3u);
  // Cells lie row by row: row 2, column 3 is child (2 - 1) * 4 + (3 - 1) = 6.
  EXPECT_EQ(level->Cell({2, 3}), level->gridParentTrans->child(6));
  ASSERT_GE(level->playerTrans->childCount(), 1u);
  // The first map was drawn in GameStart, before Init reset the index.
  EXPECT_EQ(level->currentMap, -1);
  EXPECT_TRUE(zv::Templates::Has("Assets/ABOriginal/Level/SpaceThinking.prefab"));
  auto teach = zv::Templates::Build("Assets/ABOriginal/Teach/空间思维.prefab");
  ASSERT_TRUE(teach);
  EXPECT_TRUE(teach->Find("Picture"));
}

TEST_F(SpaceThinkingTest, ShippedMapsAlwaysHaveAWayToTheFlag) {
  const SpaceThinkingTuning tuning = LoadSpaceThinkingTuning();
  EXPECT_TRUE(errors_.empty()) << FirstError();
  EXPECT_GE(tuning.mapNum, 2);
  EXPECT_LE(tuning.mapNum, static_cast<int>(tuning.mapConfigs.size()));
  EXPECT_LE(tuning.mapConfigs.size(), 12u);
  EXPECT_EQ(tuning.lifeMax, 3);
  EXPECT_EQ(tuning.maxMapCount, 12);
  // Quarter turns follow 1 + score / 2 as the score table assumes.
  for (std::size_t s = 0; s < tuning.levelConfigs.size(); ++s)
    EXPECT_EQ(tuning.levelConfigs[s].rotateCount, 1 + static_cast<int>(s) / 2) << s;
  for (const SpaceThinkingMapConfig& map : tuning.mapConfigs) {
    // Rows and columns run from 1 to 4, so {3, 2} becomes 32 and no two cells share a number.
    auto key = [](Vector2Int c) { return 10 * c.x + c.y; };
    std::set<int> skulls;
    for (Vector2Int c : map.skeletonPos) skulls.insert(key(c));
    EXPECT_FALSE(skulls.contains(key(map.initialPlayerPos)));
    EXPECT_FALSE(skulls.contains(key(map.flagPos)));
    // Even with every candidate a skeleton, the flag can be reached.
    std::set<int> seen{key(map.initialPlayerPos)};
    // A breadth-first search from the start. A cell is marked as seen when it is queued, so none
    // enters twice and the loop ends after at most 16.
    std::deque<Vector2Int> open{map.initialPlayerPos};
    bool reached = false;
    while (!open.empty()) {
      const Vector2Int c = open.front();
      open.pop_front();
      if (c == map.flagPos) reached = true;
      for (Vector2Int d : {Vector2Int{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const Vector2Int n{c.x + d.x, c.y + d.y};
        // The order matters: only a cell on the map and free of skeletons gets as far as the
        // insert, which fails for one seen before.
        if (n.x < 1 || n.x > 4 || n.y < 1 || n.y > 4 || skulls.contains(key(n)) ||
            !seen.insert(key(n)).second)
          continue;
        open.push_back(n);
      }
    }
    EXPECT_TRUE(reached) << "map from " << map.initialPlayerPos.x << "," << map.initialPlayerPos.y;
  }
}

TEST_F(SpaceThinkingTest, PressOffTheMapDoesNothingAndBlocksNothing) {
  // The figure starts in the top-left corner; up and left leave the map.
  Level* level = MakeLevel({Step(0)}, {{1, 1}, {{4, 4}}, {4, 1}});
  ASSERT_TRUE(Playing(level));
  const zv::Vec2 at = level->playerTrans->position();
  level->OnClickUpButton();
  level->OnClickLeftButton();
  EXPECT_FALSE(level->playerIsMoving);
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{1, 1}));
  EXPECT_EQ(level->playerTrans->position(), at);
  // A press off the map mustn't leave the figure marked as moving, or this valid one would be
  // ignored.
  level->OnClickDownButton();
  EXPECT_TRUE(level->playerIsMoving);
  // The logical cell changes with the press itself, while the figure is still on its way on
  // screen.
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{2, 1}));
}

TEST_F(SpaceThinkingTest, PressesDuringAStepAreIgnored) {
  Level* level = MakeLevel({Step(0)});
  ASSERT_TRUE(Playing(level));
  level->OnClickDownButton();
  driver_.Advance(0.1);
  // Taken now, the up press would lead back to row 3. The down press would leave the map from row
  // 4 in any case.
  level->OnClickUpButton();
  level->OnClickDownButton();
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{4, 2}));
  driver_.RunUntil([level] { return !level->playerIsMoving; }, 1.0);
  // The picture has to land on the cell that was set at the press, not merely stop somewhere.
  EXPECT_NEAR(Length(level->playerTrans->position() - level->Cell({4, 2})->position()), 0.0f, 0.5f);
  level->OnClickUpButton();
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{3, 2}));
}

TEST_F(SpaceThinkingTest, ArrowsAreInertBeforeTheFigureIsPlaced) {
  Level* level = MakeLevel({Step(2)});
  ASSERT_TRUE(level);
  EXPECT_FALSE(level->inputOpen);
  EXPECT_FALSE(level->arrowGroup->interactable());
  // Presses every quarter second through the show, cover and turn phases. Input is checked before
  // each round, so no press falls into open play, and the start cell must be unchanged afterwards.
  for (double t = 0.0; t < 3.0 && !level->inputOpen; t += 0.25) {
    level->OnClickUpButton();
    level->OnClickRightButton();
    driver_.Advance(0.25);
  }
  ASSERT_TRUE(Playing(level));
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{3, 2}));
  EXPECT_TRUE(level->arrowGroup->interactable());
}

// Up moves along the map's own up: the cell above in the map's frame, wherever the turns
// left it on screen, and the figure's sprite points that way.
TEST_F(SpaceThinkingTest, UpFollowsTheMapAfterEveryNetTurn) {
  // Counts levels by net turn. One turn gives -1 or 1, two give -2, 0 or 2, and three give -3, -1,
  // 1 or 3, so seven values are possible.
  std::map<int, int> seen;
  for (int seed = 1; seed < 60 && seen.size() < 7; ++seed) {
    for (int turns = 1; turns <= 3; ++turns) {
      // Seeded and zeroed before the build, because the seed decides the turns and the sum must
      // belong to this level alone.
      zv::Random::InitState(static_cast<std::uint32_t>(seed));
      net_ = 0;
      Level* level = MakeLevel({Step(turns, 0)});
      ASSERT_TRUE(Playing(level));
      const int net = net_;
      // A net turn seen before is skipped. The level is destroyed and a frame run before the next
      // build, so two levels don't play side by side.
      if (seen[net]++ > 0) {
        zv::Scene::Destroy(level->node());
        driver_.RunFrames(1);
        continue;
      }
      // Net clockwise turns turn the map by -90 degrees each.
      const float angle = static_cast<float>(net) * -90.0f;
      const zv::Vec2 up = UpTurnedBy(angle);
      const zv::Vec2 spriteUp = UpTurnedBy(Sprite(level)->rotation());
      EXPECT_NEAR(spriteUp.x, up.x, 1e-3f) << "net " << net;
      EXPECT_NEAR(spriteUp.y, up.y, 1e-3f) << "net " << net;
      const zv::Vec2 from = level->playerTrans->position();
      Walk(level, &Level::OnClickUpButton);
      EXPECT_EQ(level->currentPlayerPos, (Vector2Int{2, 2}));
      const zv::Vec2 moved = level->playerTrans->position() - from;
      const float length = Length(moved);
      // The movement is divided by its length below, so a figure that didn't move must stop the
      // test here.
      ASSERT_GT(length, 1.0f);
      EXPECT_NEAR(moved.x / length, up.x, 1e-3f) << "net " << net;
      EXPECT_NEAR(moved.y / length, up.y, 1e-3f) << "net " << net;
      // Markers and covers stand upright on screen, whatever the map's angle.
      const zv::Vec2 markerUp = UpTurnedBy(Marker(level, {1, 2}, 1)->rotation());
      EXPECT_NEAR(markerUp.x, 0.0f, 1e-3f) << "net " << net;
      EXPECT_NEAR(markerUp.y, 1.0f, 1e-3f) << "net " << net;
      zv::Scene::Destroy(level->node());
      driver_.RunFrames(1);
    }
  }
  // Looking up an absent net turn yields 0, so one that no seed produced fails here instead of
  // going untested.
  for (int net : {-3, -2, -1, 0, 1, 2, 3}) EXPECT_GT(seen[net], 0) << "net " << net;
}

TEST_F(SpaceThinkingTest, EqualTurnsLeaveMapAndSpriteUnturned) {
  // Looks for a seed whose two turns go opposite ways and cancel out, checks that one level and
  // returns. Running out of seeds is a failure, so the test can't pass without having checked
  // anything.
  for (int seed = 1; seed < 40; ++seed) {
    zv::Random::InitState(static_cast<std::uint32_t>(seed));
    net_ = 0;
    Level* level = MakeLevel({Step(2, 0)});
    ASSERT_TRUE(Playing(level));
    const bool equal = net_ == 0;
    if (equal) {
      // The turn back must end at 0 itself, not at 360, which would look the same on screen.
      EXPECT_FLOAT_EQ(level->gridParentTrans->rotation(), 0.0f);
      EXPECT_FLOAT_EQ(Sprite(level)->rotation(), 0.0f);
      const zv::Vec2 from = level->playerTrans->position();
      Walk(level, &Level::OnClickRightButton);
      const zv::Vec2 moved = level->playerTrans->position() - from;
      EXPECT_GT(moved.x, 1.0f);
      EXPECT_NEAR(moved.y, 0.0f, 1e-2f);
    }
    zv::Scene::Destroy(level->node());
    driver_.RunFrames(1);
    if (equal) return;
  }
  FAIL() << "no seed gave equal turns";
}

TEST_F(SpaceThinkingTest, NoTurnsShowTheFigureOneSecondAfterTheCoversClose) {
  Level* level = MakeLevel({{0.5f, 0, 2}});
  ASSERT_TRUE(level);
  const double started = driver_.gameTime();
  ASSERT_TRUE(Playing(level));
  // The map stays open for 0.5 seconds and the figure follows one second later, 1.5 in all, with
  // two frames of 60 a second as tolerance.
  EXPECT_NEAR(driver_.gameTime() - started, 1.5, 2.0 / 60.0);
  EXPECT_TRUE(level->playerTrans->activeSelf());
  EXPECT_FLOAT_EQ(CoverFill(level, {1, 1}), 1.0f);
}

// The number shown is the smaller of the count asked for and the candidates on the map: 9 asked
// with 3 candidates gives 3.
struct SkeletonCase {
  const char* name;
  int skeletonCount;
  int candidates;
  int shown;
};

void PrintTo(const SkeletonCase& c, std::ostream* os) {
  *os << c.name;
}

class SpaceThinkingSkeletonTest : public SpaceThinkingTest,
                                  public ::testing::WithParamInterface<SkeletonCase> {};

TEST_P(SpaceThinkingSkeletonTest, SkeletonsAreDistinctCandidatesCappedByTheirNumber) {
  const SkeletonCase& c = GetParam();
  // None of these is the start cell {3, 2} or the flag {1, 2}; a case takes the first few of them.
  const std::vector<Vector2Int> all = {{1, 1}, {1, 3}, {2, 4}, {4, 4}, {4, 1}};
  SpaceThinkingMapConfig map{{3, 2}, {all.begin(), all.begin() + c.candidates}, {1, 2}};
  Level* level = MakeLevel({Step(0, c.skeletonCount)}, map);
  ASSERT_TRUE(level);
  // Counting lit cells also reveals duplicates: a candidate drawn twice would light one cell and
  // leave the total short.
  int shown = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    const bool skull = level->gridParentTrans->child(i)->child(0)->activeSelf();
    shown += skull ? 1 : 0;
  }
  EXPECT_EQ(shown, c.shown);
  // Which candidates are lit is known only when all of them have to be; for a partial draw the
  // count is the whole check.
  if (c.shown == c.candidates) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(c.candidates); ++k)
      EXPECT_TRUE(Marker(level, all[k], 0)->activeSelf());
  }
  EXPECT_TRUE(Marker(level, {1, 2}, 1)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, SpaceThinkingSkeletonTest,
                         ::testing::Values(SkeletonCase{"Fewer", 2, 5, 2},
                                           SkeletonCase{"All", 5, 5, 5},
                                           SkeletonCase{"MoreThanCandidates", 9, 3, 3},
                                           SkeletonCase{"None", 0, 5, 0},
                                           SkeletonCase{"NoCandidates", 4, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpaceThinkingIndexTest, RandomIndexesAreDistinctAndInRange) {
  zv::Random::InitState(3u);
  for (int total : {0, 1, 5, 16})
    for (int count = 0; count <= total; ++count) {
      const std::vector<int> picked = Level::GetRandomIndex(total, count);
      ASSERT_EQ(static_cast<int>(picked.size()), count);
      const std::set<int> distinct(picked.begin(), picked.end());
      EXPECT_EQ(static_cast<int>(distinct.size()), count);
      for (int i : picked) EXPECT_TRUE(i >= 0 && i < total);
    }
}

TEST_F(SpaceThinkingTest, FlagScoresAndTheNextMapTakesTheStepOfTheScore) {
  Level* level = MakeLevel({Step(0), Step(1), Step(2)});
  ASSERT_TRUE(Playing(level));
  for (int solved = 0; solved < 4; ++solved) {
    // The step is chosen by the score and the last one repeats: scores 0, 1, 2 and 3 use 0, 1, 2
    // and 2 turns.
    EXPECT_EQ(level->currentLevelConfig.rotateCount, std::min(solved, 2)) << solved;
    // Two steps up lead from {3, 2} through the free cell {2, 2} onto the flag at {1, 2}.
    Walk(level, &Level::OnClickUpButton);
    Walk(level, &Level::OnClickUpButton);
    EXPECT_EQ(level->score, solved + 1);
    EXPECT_FALSE(level->playerTrans->activeSelf());
    EXPECT_FALSE(level->inputOpen);
    // The map is shown again before the next one.
    driver_.Advance(0.2);
    // A cover below 1 has begun to open, 0.2 seconds into the reveal that the fixture sets to 0.6.
    EXPECT_LT(CoverFill(level, {3, 1}), 1.0f);
    ASSERT_TRUE(NextMap(level));
  }
  EXPECT_FLOAT_EQ(level->life, 3.0f);
}

TEST_F(SpaceThinkingTest, StartCellTriggersNothingOnlyAStepDoes) {
  // A skeleton candidate on the start cell and the flag right above it.
  Level* level = MakeLevel({Step(0, 1)}, {{3, 2}, {{3, 2}}, {2, 2}});
  ASSERT_TRUE(Playing(level));
  // The start cell's skeleton really is lit, so the untouched lives below mean that standing on it
  // costs nothing.
  EXPECT_TRUE(Marker(level, {3, 2}, 0)->activeSelf());
  driver_.Advance(0.5);
  EXPECT_FLOAT_EQ(level->life, 3.0f);
  EXPECT_EQ(level->score, 0);
  EXPECT_TRUE(level->inputOpen);
  Walk(level, &Level::OnClickUpButton);
  EXPECT_EQ(level->score, 1);
}

TEST_F(SpaceThinkingTest, LostLifeRevealsAndGoesOnWithANewMapWithoutRefillingLives) {
  Level* level = MakeLevel({Step(0)});
  ASSERT_TRUE(Playing(level));
  // Left of the start is the skeleton at {3, 1}, and landing on it takes one life.
  Walk(level, &Level::OnClickLeftButton);
  EXPECT_FLOAT_EQ(level->life, 2.0f);
  EXPECT_FALSE(level->playerTrans->activeSelf());
  // The hidden figure is never steered.
  level->OnClickRightButton();
  // An accepted press would have moved the cell back to {3, 2}.
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{3, 1}));
  ASSERT_TRUE(NextMap(level));
  EXPECT_FLOAT_EQ(level->life, 2.0f);
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{3, 2}));
  EXPECT_FALSE(level->done);
}

TEST_F(SpaceThinkingTest, LastLifeRevealsTheMapThenEndsTheLevel) {
  Level* level = MakeLevel({Step(0)}, MiddleMap(), 1);
  ASSERT_TRUE(Playing(level));
  Walk(level, &Level::OnClickRightButton);
  EXPECT_FLOAT_EQ(level->life, 0.0f);
  // Losing the last life doesn't end the level at once: the reveal runs first, and done follows
  // when its timer is used up.
  EXPECT_FALSE(level->done);
  EXPECT_GT(level->showGridsTimer, 0.0f);
  driver_.Advance(0.2);
  EXPECT_FALSE(level->done);
  // After 0.2 of 0.6 seconds the covers are partly open; when the level is done they must be fully
  // open, with the timer at 0.
  EXPECT_LT(CoverFill(level, {1, 1}), 1.0f);
  ASSERT_TRUE(driver_.RunUntil([level] { return level->done; }, 1.0));
  EXPECT_FLOAT_EQ(CoverFill(level, {1, 1}), 0.0f);
  EXPECT_EQ(level->showGridsTimer, 0.0f);
  EXPECT_EQ(Item(kLevelName).saveData.playCount, 1);
}

TEST_F(SpaceThinkingTest, AStepLandingAfterTheEndBeganCountsNothing) {
  Level* level = MakeLevel({Step(0)});
  ASSERT_TRUE(Playing(level));
  Walk(level, &Level::OnClickUpButton);
  // The last step onto the flag is under way when the level is told to end.
  level->OnClickUpButton();
  // Called while the figure is still moving, so the step lands on the flag after the end has
  // begun. It must neither score nor bring a new map.
  level->OnDone();
  ASSERT_TRUE(driver_.RunUntil([level] { return level->done; }, 2.0));
  EXPECT_EQ(level->score, 0);
  EXPECT_FLOAT_EQ(level->life, 3.0f);
  EXPECT_EQ(placed_, 1);
}

TEST_F(SpaceThinkingTest, SolvingTheLastMapEndsTheTest) {
  Level* level = MakeLevel({Step(0)});
  ASSERT_TRUE(level);
  // Lowered before the first map is solved, so the second flag is the one that ends the test.
  level->maxMapCount = 2;
  for (int solved = 0; solved < 2; ++solved) {
    // The first figure is awaited through the input flag alone. After a solved map only a higher
    // placed count shows that the next one is ready.
    ASSERT_TRUE(solved == 0 ? Playing(level) : NextMap(level));
    Walk(level, &Level::OnClickUpButton);
    Walk(level, &Level::OnClickUpButton);
  }
  ASSERT_TRUE(driver_.RunUntil([level] { return level->done; }, 2.0));
  EXPECT_EQ(level->score, 2);
  // Still two, so no third map was started after the last flag.
  EXPECT_EQ(placed_, 2);
}

TEST_F(SpaceThinkingTest, ArrowKeysSteerTheFigure) {
  Level* level = MakeLevel({Step(0)});
  ASSERT_TRUE(Playing(level));
  auto press = [this](zv::Key key) {
    zv::EventSystem::Instance().PostKey(key, true);
    driver_.RunFrames(1);
    zv::EventSystem::Instance().PostKey(key, false);
    // Leaves time for the step to land, because a press during a step is ignored.
    driver_.Advance(0.3);
  };
  press(zv::Key::Down);
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{4, 2}));
  press(zv::Key::Right);
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{4, 3}));
  press(zv::Key::Up);
  EXPECT_EQ(level->currentPlayerPos, (Vector2Int{3, 3}));
  // The walk through {4, 2} and {4, 3} ends on the skeleton at {3, 3}, which costs the one life.
  EXPECT_FLOAT_EQ(level->life, 2.0f);
}

// A null field marks a text that must parse without errors. The function picks the one value to
// compare, and sizes and integers become doubles so that a single table can hold them.
struct TuningCase {
  const char* name;
  const char* text;
  const char* field;
  std::function<double(const SpaceThinkingTuning&)> value;
  double expected;
};

void PrintTo(const TuningCase& c, std::ostream* os) {
  *os << c.name;
}

class SpaceThinkingTuningTest : public SpaceThinkingTest,
                                public ::testing::WithParamInterface<TuningCase> {};

TEST_P(SpaceThinkingTuningTest, RepairsNamingFileAndField) {
  const TuningCase& c = GetParam();
  const SpaceThinkingTuning tuning = ParseSpaceThinkingTuning(c.text);
  EXPECT_DOUBLE_EQ(c.value(tuning), c.expected);
  if (!c.field) {
    EXPECT_TRUE(errors_.empty()) << FirstError();
    return;
  }
  // One bad value must give one message, no more. The assertion also stops the test before the
  // first element of an empty list is read.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(kSpaceThinkingTuningPath), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find(c.field), std::string::npos) << errors_[0];
}

// mapNum is kept between 2 and the number of maps, so 1 becomes 2, and 7 with three maps becomes
// 3. Too short lists are filled up to two maps or one step. Coordinates are cut to 1 to 4, so 5
// becomes 4 and 0 becomes 1. Empty objects take defaults without an error, and the indexes in a
// field's name count from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceThinkingTuningTest,
    ::testing::Values(
        TuningCase{"Valid",
                   R"({"mapConfigs": [{}, {"flagPos": {"x": 2, "y": 3}}], "mapNum": 2,
                       "levelConfigs": [{}]})",
                   nullptr, [](const SpaceThinkingTuning& t) { return t.mapConfigs.size(); }, 2.0},
        TuningCase{"MapNumBelowTwo",
                   R"({"mapConfigs": [{}, {}, {}], "mapNum": 1, "levelConfigs": [{}]})", "mapNum",
                   [](const SpaceThinkingTuning& t) { return t.mapNum; }, 2.0},
        TuningCase{"MapNumAboveTheMaps",
                   R"({"mapConfigs": [{}, {}, {}], "mapNum": 7, "levelConfigs": [{}]})", "mapNum",
                   [](const SpaceThinkingTuning& t) { return t.mapNum; }, 3.0},
        TuningCase{"OneMap", R"({"mapConfigs": [{}], "mapNum": 2, "levelConfigs": [{}]})",
                   "mapConfigs", [](const SpaceThinkingTuning& t) { return t.mapConfigs.size(); },
                   2.0},
        TuningCase{"NoSteps", R"({"mapConfigs": [{}, {}], "mapNum": 2, "levelConfigs": []})",
                   "levelConfigs",
                   [](const SpaceThinkingTuning& t) { return t.levelConfigs.size(); }, 1.0},
        TuningCase{"FlagOffTheMap",
                   R"({"mapConfigs": [{}, {"flagPos": {"x": 5, "y": 2}}], "mapNum": 2,
                       "levelConfigs": [{}]})",
                   "mapConfigs[1].flagPos.x",
                   [](const SpaceThinkingTuning& t) { return t.mapConfigs[1].flagPos.x; }, 4.0},
        TuningCase{"SkeletonOffTheMap",
                   R"({"mapConfigs": [{"skeletonPos": [{"x": 2, "y": 2}, {"x": 1, "y": 0}]}, {}],
                       "mapNum": 2, "levelConfigs": [{}]})",
                   "mapConfigs[0].skeletonPos[1].y",
                   [](const SpaceThinkingTuning& t) { return t.mapConfigs[0].skeletonPos[1].y; },
                   1.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
