/*
 * Drives a level component through start, play and end under a headless engine, checking its life,
 * time and score rules, the HUD texts and the recorded play count. MakeLevel builds the node tree
 * and calls Init itself, so a test receives a level that has already started. Hits, score and time
 * changes are then applied by direct calls, while the countdown moves only when a test advances
 * the driver. The level's end is visible in three places: its own done flag, the driver's time
 * scale and the play count of its catalogue item.
 */
#include "core/level_object.h"

#include "core/level_system.h"
#include "core_test_env.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "ui/common_game_ui.h"

namespace coretest {
namespace {

// A level that records the order of its operations.
class ProbeLevel : public LevelObject {
 public:
  // Must be set before Init, since both overrides below dereference it without a check.
  std::vector<std::string>* trace = nullptr;
  int doneCalls = 0;

  void Init(std::shared_ptr<LevelItem> li) override {
    // The base Init calls the virtual GameStart before it returns, so code placed after this call
    // runs in a level that has already started.
    LevelObject::Init(std::move(li));
    trace->push_back("own set-up");
  }
  void GameStart() override {
    trace->push_back("GameStart");
    LevelObject::GameStart();
  }
  void OnDone() override {
    ++doneCalls;
    LevelObject::OnDone();
  }
};

class LevelObjectTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The store is chosen before the catalogue is filled, because filling it reads stored
    // progress.
    UseMemorySave();
    catalogue_.Init(R"([{"levelName": "L", "levelPrefabPath": "l.prefab"}])");
  }

  // A level with a HUD child, in the scene and initialised.
  ProbeLevel* MakeLevel(float timeLimit, int lifeMax) {
    zv::Node* root = zv::Engine::Instance().scene().root()->CreateRectChild("Level");
    auto* level = root->AddComponent<ProbeLevel>();
    // The trace and both limits go in before Init, which starts the level and fills time and life
    // from them.
    level->trace = &trace_;
    level->timeLimit = timeLimit;
    level->lifeMax = lifeMax;
    // The HUD and its texts must exist before Init, because the starting values are shown there
    // before the first frame.
    zv::Node* hud = root->CreateRectChild("HUD");
    auto* ui = hud->AddComponent<CommonGameUI>();
    ui->timeText = hud->CreateRectChild("Time")->AddComponent<zv::Text>();
    ui->lifeText = hud->CreateRectChild("Life")->AddComponent<zv::Text>();
    ui->scoreText = hud->CreateRectChild("Score")->AddComponent<zv::Text>();
    level->scenePrefab = zv::Node::Create("World");
    level->Init(catalogue_.GetItemPtrByName("L"));
    return level;
  }

  zv::HeadlessDriver driver_;
  LevelSystem catalogue_;
  std::vector<std::string> trace_;
};

TEST_F(LevelObjectTest, SubclassSetUpAfterBaseInitRunsAfterGameStart) {
  ProbeLevel* level = MakeLevel(5.0f, 3);
  EXPECT_EQ(trace_, (std::vector<std::string>{"GameStart", "own set-up"}));
  EXPECT_TRUE(level->start);
  EXPECT_FALSE(level->done);
  EXPECT_FLOAT_EQ(level->time, 5.0f);
  EXPECT_FLOAT_EQ(level->life, 3.0f);
  EXPECT_EQ(CommonGameUI::Of(level)->lifeText->text(), "3");
  EXPECT_TRUE(level->sceneObject);
}

TEST_F(LevelObjectTest, UntimedLevelNeverTimesOutNorTouchesTheTime) {
  // A limit of 0 means untimed: five seconds pass and the time text is never written. A lifeMax of
  // 0 does not end the level either until a hit arrives.
  ProbeLevel* level = MakeLevel(0.0f, 0);
  driver_.Advance(5.0);
  EXPECT_FALSE(level->done);
  EXPECT_FLOAT_EQ(level->time, 0.0f);
  EXPECT_EQ(CommonGameUI::Of(level)->timeText->text(), "");
}

TEST_F(LevelObjectTest, TimedLevelEndsOnceWhenTimeRunsOutAndStopsGameTime) {
  ProbeLevel* level = MakeLevel(1.0f, 0);
  EXPECT_EQ(CommonGameUI::Of(level)->timeText->text(), "1");  // the full time, before any frame
  driver_.Advance(0.25);
  EXPECT_FALSE(level->done);
  EXPECT_EQ(CommonGameUI::Of(level)->timeText->text(), "1");  // 0.75 left shows as 1
  // Only 0.75 is left, so this step of 1.0 overshoots the limit and ends the level.
  driver_.Advance(1.0);
  EXPECT_TRUE(level->done);
  EXPECT_EQ(level->doneCalls, 1);
  EXPECT_EQ(driver_.timeScale(), 0.0);
  EXPECT_EQ(catalogue_.GetItemByName("L")->saveData.playCount, 1);
  driver_.Advance(1.0);
  EXPECT_EQ(level->doneCalls, 1);
}

TEST_F(LevelObjectTest, TimeStandsStillWhileGameTimeIsStopped) {
  ProbeLevel* level = MakeLevel(2.0f, 0);
  driver_.SetTimeScale(0.0);
  driver_.Advance(3.0);
  EXPECT_FLOAT_EQ(level->time, 2.0f);
  EXPECT_FALSE(level->done);
}

TEST_F(LevelObjectTest, LargeNegativeAddTimeClampsToZeroAndEndsNextFrame) {
  ProbeLevel* level = MakeLevel(10.0f, 0);
  level->AddTime(-1000.0f);
  EXPECT_FLOAT_EQ(level->time, 0.0f);
  // The sum 10 - 1000 is clamped at once, but running out of time is noticed in a frame, so the
  // level is still open here.
  EXPECT_FALSE(level->done);
  driver_.RunFrames(1);
  EXPECT_TRUE(level->done);
}

struct HitCase {
  const char* name;
  int lifeMax;
  std::vector<float> hits;
  bool done;
  float life;
};

class HitTest : public LevelObjectTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, LivesClampAndEndTheLevelAtZero) {
  const HitCase& c = GetParam();
  ProbeLevel* level = MakeLevel(0.0f, c.lifeMax);
  // No frame runs between or after the hits, so the end must come from Hit itself.
  for (float damage : c.hits) level->Hit(damage);
  EXPECT_EQ(level->done, c.done);
  EXPECT_FLOAT_EQ(level->life, c.life);
  EXPECT_EQ(CommonGameUI::Of(level)->lifeText->text(), CommonGameUI::LifeText(c.life));
}

// Overkill goes 3 - 1 = 2, then 2 - 5 = -3, held at 0. Negative damage would heal 3 to 5 and is
// held at lifeMax. A hit of 0 ends the level only when no life is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(HitCase{"NoLivesZeroDamageEnds", 0, {0.0f}, true, 0.0f},
                      HitCase{"NoLivesAnyDamageEnds", 0, {1.0f}, true, 0.0f},
                      HitCase{"ZeroDamageWithLivesLeft", 3, {0.0f}, false, 3.0f},
                      HitCase{"HalfLives", 3, {0.5f}, false, 2.5f},
                      HitCase{"OverkillClampsToZero", 3, {1.0f, 5.0f}, true, 0.0f},
                      HitCase{"NegativeDamageCapsAtMax", 3, {-2.0f}, false, 3.0f},
                      HitCase{"ZeroDamageAtZeroEnds", 1, {1.0f, 0.0f}, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelObjectTest, OnceDoneScoreTimeAndLivesChangeNothing) {
  ProbeLevel* level = MakeLevel(10.0f, 1);
  level->AddScore(4);
  level->Hit(1.0f);
  // Asserted, because the calls below prove nothing unless the level has already ended.
  ASSERT_TRUE(level->done);
  const float timeLeft = level->time;
  level->Hit(0.0f);
  level->AddScore(3);
  level->AddTime(5.0f);
  EXPECT_EQ(level->doneCalls, 1);
  EXPECT_EQ(level->score, 4);
  EXPECT_FLOAT_EQ(level->time, timeLeft);
  EXPECT_EQ(CommonGameUI::Of(level)->scoreText->text(), "4");
  EXPECT_EQ(catalogue_.GetItemByName("L")->saveData.playCount, 1);
}

TEST_F(LevelObjectTest, ScoreChangesOnlyThroughAddScore) {
  ProbeLevel* level = MakeLevel(0.0f, 0);
  level->AddScore(5);
  level->AddScore(-2);
  EXPECT_EQ(level->score, 3);
  EXPECT_EQ(CommonGameUI::Of(level)->scoreText->text(), "3");
}

TEST_F(LevelObjectTest, DestroyingTheLevelTakesItsWorldAlong) {
  ProbeLevel* level = MakeLevel(0.0f, 0);
  // The handle turns false once its node is gone, which a raw pointer could not show.
  zv::Handle<zv::Node> world = level->sceneObject;
  ASSERT_TRUE(world);
  zv::Scene::Destroy(level->node());
  driver_.RunFrames(1);
  EXPECT_FALSE(world);
}

}  // namespace
}  // namespace coretest
