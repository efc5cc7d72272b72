/*
 * Checks the in-level HUD and its result panel, from the static number and text helpers up to
 * whole runs in the main scene. The first group builds a level on its own and drives it by
 * changing score, time and life, then reading the widgets. The result tests step a headless driver
 * through a fixed sequence: a 0.4 s wait, the rising bar, then the growing buttons, all while game
 * time is stopped. The last group enters a level through the game manager, so it also covers the
 * countdown, retry and the return to the level list.
 */
#include <cmath>
#include <limits>

#include "app/main_scene.h"
#include "engine/animation/animation_player.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"
#include "platform/launch_options.h"
#include "services/multilang_manager.h"
#include "ui/countdown_ui.h"
#include "ui/game_manager_screens.h"
#include "ui/level_select.h"
#include "ui/level_teach.h"
#include "ui/tips_panel.h"

namespace hudtest {
namespace {

// A null node counts as inactive, and so does a node under an inactive parent.
bool Active(const zv::Node* n) {
  return n && n->activeInHierarchy();
}

zv::Node* EndPanel(const CommonGameUI& ui) {
  return ui.showEndPanelTP->node();
}

// Compares each channel with a small tolerance, since colours that were animated or blended need
// not match bit for bit.
void ExpectColor(const zv::Color& actual, const zv::Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-3f);
  EXPECT_NEAR(actual.g, expected.g, 1e-3f);
  EXPECT_NEAR(actual.b, expected.b, 1e-3f);
  EXPECT_NEAR(actual.a, expected.a, 1e-3f);
}

// ---- the shown percent and the judgement ----

struct PercentCase {
  float percent;
  int shown;
};

class DisplayPercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(DisplayPercentTest, TruncatesAndStaysInRange) {
  EXPECT_EQ(CommonGameUI::DisplayPercent(GetParam().percent), GetParam().shown);
}

// 0.855 becomes 85.5 and is cut to 85, not rounded to 86. Values outside 0 to 1 are clamped, and
// NaN must be caught before the cast, because converting it to int is undefined.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayPercentTest,
    ::testing::Values(PercentCase{0.855f, 85}, PercentCase{0.86f, 86}, PercentCase{0.0f, 0},
                      PercentCase{0.3099f, 30}, PercentCase{0.989f, 98}, PercentCase{1.5f, 100},
                      PercentCase{-0.2f, 0},
                      PercentCase{std::numeric_limits<float>::quiet_NaN(), 0}));

struct JudgementCase {
  int p;
  const char* text;
};

class JudgementTest : public ::testing::TestWithParam<JudgementCase> {};

TEST_P(JudgementTest, ThresholdsAreStrictlyAbove) {
  EXPECT_STREQ(CommonGameUI::JudgementKey(GetParam().p), GetParam().text);
}

// Each pair straddles a limit: 86 is above 85 but 85 is not, and the same holds at 60 and 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgementTest,
    ::testing::Values(JudgementCase{100, "天纵之才"}, JudgementCase{86, "天纵之才"},
                      JudgementCase{85, "你很有天赋"}, JudgementCase{61, "你很有天赋"},
                      JudgementCase{60, "普通也是一种幸福"}, JudgementCase{31, "普通也是一种幸福"},
                      JudgementCase{30, "每个人都有不擅长的事情"},
                      JudgementCase{0, "每个人都有不擅长的事情"}));

TEST(CommonGameUIStatic, LifeTextIsShortest) {
  EXPECT_EQ(CommonGameUI::LifeText(3.0f), "3");
  EXPECT_EQ(CommonGameUI::LifeText(2.5f), "2.5");
  EXPECT_EQ(CommonGameUI::LifeText(0.0f), "0");
}

// ---- the HUD during play ----

struct DisplayCase {
  // Zero means the level has no time limit, and its display stays hidden; lifeMax works the same
  // way.
  float timeLimit;
  int lifeMax;
};

class HudDisplayTest : public HudTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(HudDisplayTest, InitShowsOnlyTheDisplaysTheLevelUses) {
  HudLevel* level = MakeLevel(GetParam().timeLimit, GetParam().lifeMax);
  CommonGameUI* ui = CommonGameUI::Of(level);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->levelObject.get(), level);
  EXPECT_EQ(Active(ui->timeTP->node()), GetParam().timeLimit > 0.0f);
  EXPECT_EQ(Active(ui->lifeTp->node()), GetParam().lifeMax > 0);
  EXPECT_TRUE(Active(ui->scoreText->node()));
  EXPECT_EQ(ui->scoreText->text(), "0");
  // The life text is filled in even when its display is hidden, so a level without lives holds
  // "0".
  EXPECT_EQ(ui->lifeText->text(), CommonGameUI::LifeText(static_cast<float>(GetParam().lifeMax)));
  EXPECT_FALSE(Active(EndPanel(*ui)));
  // Drawn over the level's own content.
  EXPECT_EQ(ui->node()->siblingIndex(), static_cast<int>(level->node()->childCount()) - 1);
  // Nothing pops at the start.
  EXPECT_FALSE(ui->timeTP->playing());
  EXPECT_FALSE(ui->scoreTP->playing());
  EXPECT_FALSE(ui->lifeTp->playing());
}

INSTANTIATE_TEST_SUITE_P(Cases, HudDisplayTest,
                         ::testing::Values(DisplayCase{30.0f, 3}, DisplayCase{30.0f, 0},
                                           DisplayCase{0.0f, 3}, DisplayCase{0.0f, 0}));

TEST_F(HudTest, TimeShowsWholeSecondsRoundedAndNeverBelowZero) {
  HudLevel* level = MakeLevel(60.0f, 0);
  CommonGameUI* ui = CommonGameUI::Of(level);
  // Halves round up (9.5 to 10), and -0.7 shows "0" where plain rounding would give "-1".
  struct {
    float time;
    const char* shown;
  } cases[] = {{9.5f, "10"}, {10.49f, "10"}, {9.49f, "9"}, {0.3f, "0"}, {-0.7f, "0"}};
  for (const auto& c : cases) {
    // Sets the field directly and refreshes by hand, so the text's own lower bound is tested apart
    // from the level's.
    level->time = c.time;
    ui->RefreshTime();
    EXPECT_EQ(ui->timeText->text(), c.shown) << c.time;
  }
  // Through the level the time itself stops at 0, and the text follows without a separate refresh.
  level->AddTime(-1000.0f);
  EXPECT_EQ(ui->timeText->text(), "0");
  EXPECT_FLOAT_EQ(level->time, 0.0f);
}

// One change to the time or the score, with the pop-up it must raise. The count is a float for the
// sake of time; a score change is cast to int.
struct JumpCase {
  bool time;
  float count;
  const char* text;
  bool green;
};

class HudJumpTest : public HudTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(HudJumpTest, PopUpIsGreenForGainsAndRedOtherwise) {
  const JumpCase& c = GetParam();
  HudLevel* level = MakeLevel(30.0f, 0);
  CommonGameUI* ui = CommonGameUI::Of(level);
  if (c.time)
    level->AddTime(c.count);
  else
    level->AddScore(static_cast<int>(c.count));
  zv::Text* jump = c.time ? ui->timeJumpText.get() : ui->scoreJumpText.get();
  zv::AnimationPlayer* pulse = c.time ? ui->timeTP.get() : ui->scoreTP.get();
  const zv::Color expected = c.green ? CommonGameUI::kGreen : CommonGameUI::kRed;
  EXPECT_EQ(jump->text(), c.text);
  ExpectColor(jump->color(), expected);
  // The pulse's colour takes the pop-up's hue and keeps its own alpha.
  auto* tint = pulse->GetAnimation<zv::ColorAnimation>();
  ASSERT_NE(tint, nullptr);
  ExpectColor(tint->to, expected.WithAlpha(tint->from.a));
  EXPECT_TRUE(pulse->playing());
  // The pulse has just been started, so it must still be at its beginning.
  EXPECT_LT(pulse->normalizedTime(), 0.01f);
  // The clock starts at 30, so a gain of 2.5 leaves 32.5 and shows "33", while the pop-up keeps
  // the exact "+2.5".
  if (c.time)
    EXPECT_EQ(ui->timeText->text(), std::to_string(static_cast<int>(level->time + 0.5f)));
  else
    EXPECT_EQ(ui->scoreText->text(), std::to_string(level->score));
  // Played out, the display is back to its own colour and the pop-up gone.
  driver_.Advance(1.5);
  EXPECT_FALSE(pulse->playing());
  zv::Text* value = c.time ? ui->timeText.get() : ui->scoreText.get();
  // The animation's start colour is the display's resting colour, so the value must end on it.
  ExpectColor(value->color(), tint->from);
}

// A change of zero is no gain: it has no sign and is red. Negative zero has to print as "0" too,
// not "-0".
INSTANTIATE_TEST_SUITE_P(
    Cases, HudJumpTest,
    ::testing::Values(JumpCase{false, 0.0f, "0", false}, JumpCase{false, 3.0f, "+3", true},
                      JumpCase{false, -2.0f, "-2", false}, JumpCase{true, 3.0f, "+3", true},
                      JumpCase{true, -5.0f, "-5", false}, JumpCase{true, 2.5f, "+2.5", true},
                      JumpCase{true, 0.0f, "0", false}, JumpCase{true, -0.0f, "0", false}));

TEST_F(HudTest, LifePulsesOnlyWhenDamageIsTaken) {
  HudLevel* level = MakeLevel(0.0f, 3);
  CommonGameUI* ui = CommonGameUI::Of(level);
  // A hit of zero still goes through the level but must neither pulse nor change the text.
  level->Hit(0.0f);
  EXPECT_FALSE(ui->lifeTp->playing());
  EXPECT_EQ(ui->lifeText->text(), "3");
  level->Hit(0.5f);
  EXPECT_TRUE(ui->lifeTp->playing());
  EXPECT_EQ(ui->lifeText->text(), "2.5");
}

// ---- the result panel ----

TEST_F(HudTest, ResultRoutineRecordsAtOnceThenRaisesTheBarThenRevealsOk) {
  HudLevel* level = MakeLevel(0.0f, 0);
  CommonGameUI* ui = CommonGameUI::Of(level);
  level->AddScore(24);
  // Worked out with the same calls the panel's number is checked against. It must be above 0, or
  // the bar would have nowhere to rise and the midway checks could not hold.
  const int p = CommonGameUI::DisplayPercent(ScoreToRank::GetDisplayPercent(kLevelName, 24));
  ASSERT_GT(p, 0);
  driver_.Advance(1.0);
  level->OnDone();

  // At once, with game time stopped.
  EXPECT_EQ(driver_.timeScale(), 0.0);
  EXPECT_TRUE(Active(EndPanel(*ui)));
  EXPECT_EQ(item().saveData.playCount, 1);
  EXPECT_TRUE(item().saveData.isPass);
  EXPECT_EQ(item().saveData.score, 24);
  EXPECT_EQ(ui->scoreTextEndPanel->text(), MutilangManager::GetMuti("分数:x", {"24"}));
  EXPECT_EQ(ui->downPercent->text(), MutilangManager::GetMuti("超越x%人类", {std::to_string(p)}));
  // The line already has its text but is fully transparent; it turns black with the reveal at the
  // end.
  ExpectColor(ui->downPercent->color(), zv::Color::Clear());
  EXPECT_EQ(ui->levelNameEndPanel->text(), item().GetLevelName());
  // The button is hidden by having no height, and its growth is what the later checks measure.
  EXPECT_FLOAT_EQ(ui->okButton->size().y, 0.0f);
  EXPECT_FLOAT_EQ(ui->towerTrans->anchoredPosition().y, CommonGameUI::kTowerBottomY);
  EXPECT_FLOAT_EQ(ui->tower->localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(ui->tower->localScale().y, 2.0f);
  ExpectColor(ui->towerImage->color(), ui->towerColor[0]);
  EXPECT_EQ(ui->towerPercent->text(), "0%");

  // The 0.4 s wait runs on real time and holds the bar.
  driver_.Advance(0.3);
  EXPECT_FLOAT_EQ(ui->towerTrans->anchoredPosition().y, CommonGameUI::kTowerBottomY);
  EXPECT_EQ(ui->towerPercent->text(), "0%");

  // Halfway up the bar is moving and the counter counting, on real time.
  driver_.Advance(0.1 + ui->towerAnimTime * 0.5);
  const float midY = ui->towerTrans->anchoredPosition().y;
  EXPECT_GT(midY, CommonGameUI::kTowerBottomY);
  EXPECT_LT(midY, CommonGameUI::TowerYAt(p));
  EXPECT_NE(ui->towerPercent->text(), "0%");

  // The other half of the climb plus a small margin: the bar has arrived, but the button has only
  // begun to grow.
  driver_.Advance(ui->towerAnimTime * 0.5 + 0.05);
  EXPECT_NEAR(ui->towerTrans->anchoredPosition().y, CommonGameUI::TowerYAt(p), 0.01f);
  EXPECT_EQ(ui->towerPercent->text(), std::to_string(p) + "%");
  ExpectColor(ui->towerImage->color(), ui->TowerColorAt(p));
  EXPECT_LT(ui->okButton->size().y, CommonGameUI::kOkButtonHeight);

  driver_.Advance(CommonGameUI::kRevealSeconds + 0.05);
  EXPECT_FLOAT_EQ(ui->okButton->size().y, CommonGameUI::kOkButtonHeight);
  EXPECT_FLOAT_EQ(ui->okButton->size().x, CommonGameUI::kOkButtonWidth);
  ExpectColor(ui->downPercent->color(), zv::Color::Black());
  // The result runs on real time to the end, and game time stays stopped until the player leaves
  // the panel.
  EXPECT_EQ(driver_.timeScale(), 0.0);
}

TEST_F(HudTest, PercentileZeroLeavesTheBarAtTheBottomInTheLowColour) {
  HudLevel* level = MakeLevel(0.0f, 0);
  CommonGameUI* ui = CommonGameUI::Of(level);
  // Guards the premise: a score of 0 must really come out as 0 percent for this level.
  ASSERT_EQ(CommonGameUI::DisplayPercent(ScoreToRank::GetDisplayPercent(kLevelName, 0)), 0);
  level->OnDone();
  // The length of the whole sequence with 0.2 s to spare, so the bar has had every chance to move.
  driver_.Advance(0.4 + ui->towerAnimTime + CommonGameUI::kRevealSeconds + 0.2);
  EXPECT_FLOAT_EQ(ui->towerTrans->anchoredPosition().y, CommonGameUI::kTowerBottomY);
  ExpectColor(ui->towerImage->color(), ui->towerColor[0]);
  EXPECT_EQ(ui->towerPercent->text(), "0%");
  EXPECT_EQ(ui->downPercent->text(), MutilangManager::GetMuti("超越x%人类", {"0"}));
}

TEST_F(HudTest, ASecondEndRecordsAgainAndRunsOneRoutine) {
  HudLevel* level = MakeLevel(0.0f, 1);
  CommonGameUI* ui = CommonGameUI::Of(level);
  // The level has a single life, so this hit ends it and makes the first of the two calls counted
  // below.
  level->Hit(1.0f);
  // Past the 0.4 s wait, so the first routine is already under way when the second end arrives.
  driver_.Advance(0.6);
  level->OnDone();
  EXPECT_EQ(level->doneCalls, 2);
  EXPECT_EQ(item().saveData.playCount, 2);
  // The second routine starts over: bar down, wait again.
  EXPECT_FLOAT_EQ(ui->towerTrans->anchoredPosition().y, CommonGameUI::kTowerBottomY);
  EXPECT_FLOAT_EQ(ui->okButton->size().y, 0.0f);
  // Counted from the second end: the restarted sequence needs its full time again.
  driver_.Advance(0.4 + ui->towerAnimTime + CommonGameUI::kRevealSeconds + 0.2);
  EXPECT_FLOAT_EQ(ui->okButton->size().y, CommonGameUI::kOkButtonHeight);
}

TEST_F(HudTest, CloseButtonEndsTheLevelOnceWithTheScoreReached) {
  HudLevel* level = MakeLevel(30.0f, 3);
  CommonGameUI* ui = CommonGameUI::Of(level);
  level->AddScore(7);
  auto* close = ui->node()->Find("TopBar/Bar/Close")->GetComponent<zv::Button>();
  ASSERT_NE(close, nullptr);
  close->Click();
  // Time and lives are left, yet closing counts as a finished run and is recorded as a pass with
  // the 7 points.
  EXPECT_TRUE(level->done);
  EXPECT_TRUE(Active(EndPanel(*ui)));
  EXPECT_TRUE(item().saveData.isPass);
  EXPECT_EQ(item().saveData.score, 7);
  EXPECT_EQ(item().saveData.playCount, 1);
  // The level is already done, so another click must not end it or record it again.
  close->Click();
  EXPECT_EQ(level->doneCalls, 1);
  EXPECT_EQ(item().saveData.playCount, 1);
}

// ---- in the game's scene ----

class HudGameTest : public coretest::CoreTest {
 protected:
  static constexpr const char* kPath = "Tests/HudLevel.prefab";

  void SetUp() override {
    CoreTest::SetUp();
    // The main scene creates the game manager, so its instance can be read only after the driver
    // is built.
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    gm_ = GameManager::instance.get();
    driver_->Advance(3.0);
    // Enter puts this path in the level's config, so the game builds the test level, with 20 s and
    // 3 lives, in place of the catalogue's own.
    zv::Templates::Register(kPath, [] { return BuildHudLevel(20.0f, 3); });
  }

  // Enters the catalogue's first level on the test template and waits for it to start.
  HudLevel* Enter() {
    item_ = gm_->levelSystem->levelDic.begin()->second;
    item_->config.levelPrefabPath = kPath;
    GameManagerScreens::Of(gm_)->levelSelect->Show();
    gm_->EnterLevel(item_);
    // Entering does not set the current level at once; the countdown runs first. A timeout gives
    // null, as does a level of another type through the cast below, so callers check the result
    // before using it.
    if (!driver_->RunUntil([&] { return static_cast<bool>(gm_->currentLevel); }, 4.0))
      return nullptr;
    return dynamic_cast<HudLevel*>(gm_->currentLevel.get());
  }

  std::unique_ptr<zv::HeadlessDriver> driver_;
  GameManager* gm_ = nullptr;
  std::shared_ptr<LevelItem> item_;
};

// Ends the level at once and runs until the result's buttons have grown.
void EndAndReveal(zv::HeadlessDriver& driver, HudLevel* level) {
  // unused
  CommonGameUI* ui = CommonGameUI::Of(level);
  ui->OnClickClose();
  // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well. The wait ends when the retry button has reached its full height.
  ASSERT_TRUE(driver.RunUntil(
      [&] { return ui->retryButton->size().y >= CommonGameUI::kOkButtonHeight; }, 5.0));
}

TEST_F(HudGameTest, InTheReleaseRetryStartsTheTestAgainAtOnce) {
  HudLevel* level = Enter();
  ASSERT_NE(level, nullptr);
  level->AddScore(7);
  // A handle turns false once its node is destroyed, where a raw pointer would be left dangling.
  zv::Handle<zv::Node> firstRun(level->node());
  ASSERT_NO_FATAL_FAILURE(EndAndReveal(*driver_, level));
  EXPECT_TRUE(Active(CommonGameUI::Of(level)->retryButton.get()));
  auto* retry = CommonGameUI::Of(level)->retryButton->GetComponent<zv::Button>();
  retry->Click();
  retry->Click();  // a second tap before the level is gone changes nothing
  // Gives the old level time to be destroyed before the handle is checked.
  driver_->RunFrames(2);
  EXPECT_FALSE(firstRun);
  EXPECT_TRUE(Active(GameManagerScreens::Of(gm_)->coutDownUI->node()))
      << "straight to the countdown";
  EXPECT_FALSE(Active(GameManagerScreens::Of(gm_)->levelTeach->AdPanel.get()));
  ASSERT_TRUE(driver_->RunUntil([&] { return static_cast<bool>(gm_->currentLevel); }, 5.0));
  EXPECT_NE(gm_->currentLevel->node(), firstRun.get());
  EXPECT_EQ(item_->saveData.playCount, 1) << "the first run was recorded once";
}

TEST_F(HudGameTest, OnAnAdChannelRetryLeadsToTheReplayOffer) {
  // The first game is torn down before the options change, so that the scene built below starts
  // with ads in force. The level template registered in SetUp stays usable for it.
  driver_.reset();
  zv::platform::LaunchOptions options;
  options.adsGiven = true;  // as --ads: the simulated SDK
  zv::platform::LaunchOptions::SetCurrent(options);
  // Puts the default options back when the test leaves, also when a failed ASSERT returns early;
  // otherwise later tests would run with ads on.
  struct Restore {
    ~Restore() { zv::platform::LaunchOptions::SetCurrent({}); }
  } restore;
  driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
  // The old manager went with the first driver, so the pointer has to be read again.
  gm_ = GameManager::instance.get();
  driver_->Advance(3.0);
  HudLevel* level = Enter();
  ASSERT_NE(level, nullptr);
  level->AddScore(50);
  ASSERT_NO_FATAL_FAILURE(EndAndReveal(*driver_, level));
  // The replay offer is checked for a level that has been passed, so this must hold before the
  // click.
  ASSERT_TRUE(item_->IsPass());
  CommonGameUI::Of(level)->retryButton->GetComponent<zv::Button>()->Click();
  driver_->RunFrames(2);
  EXPECT_TRUE(Active(GameManagerScreens::Of(gm_)->levelTeach->node()));
  EXPECT_TRUE(Active(GameManagerScreens::Of(gm_)->levelTeach->AdPanel.get()))
      << "the video offer, as from the tutorial";
  EXPECT_FALSE(gm_->currentLevel);
}

TEST_F(HudGameTest, ALevelRunsOutOfTimeShowsTheJudgementAndOkReturnsToTheList) {
  HudLevel* level = Enter();
  ASSERT_NE(level, nullptr);
  CommonGameUI* ui = CommonGameUI::Of(level);
  // Both are taken while the level lives, to show later that leaving it destroys the HUD and the
  // level.
  zv::Handle<zv::Node> hud(ui->node());
  zv::Handle<zv::Node> world(level->node());
  EXPECT_EQ(level->node()->parent(), gm_->uiSpeace.get());
  EXPECT_EQ(level->messageText->text(),
            MutilangManager::GetMuti("levelMessageSort_" + item_->config.levelName));
  zv::Handle<zv::Node> sceneObject = level->sceneObject;
  ASSERT_TRUE(sceneObject);
  // The level's world object hangs under the scene space, apart from the level's own node in the
  // UI space, and sits at its origin. It is therefore not removed merely as a child of the level,
  // which is why its handle is checked on its own at the end.
  EXPECT_EQ(sceneObject->parent(), gm_->sceneSpeace.get());
  EXPECT_FLOAT_EQ(sceneObject->localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(sceneObject->localPosition().y, 0.0f);
  EXPECT_NE(sceneObject->FindChild("Rock"), nullptr);
  level->AddScore(12);
  // The level is built with a 20 s limit, so 25 s is enough for the clock alone to end it.
  ASSERT_TRUE(driver_->RunUntil([&] { return level->done; }, 25.0));
  EXPECT_EQ(level->doneCalls, 1);
  EXPECT_EQ(item_->saveData.score, 12);
  // This is the only level with a score, so the total equals its 12 points.
  EXPECT_EQ(gm_->levelSystem->totleLevelScore, 12);

  // The same percent as on the panel, used here to find which judgement the tip must show.
  const int p =
      CommonGameUI::DisplayPercent(ScoreToRank::GetDisplayPercent(item_->config.levelName, 12));
  // Just after the bar has arrived: the judgement appears before the buttons have finished
  // growing.
  driver_->Advance(0.4 + ui->towerAnimTime + 0.1);
  ASSERT_TRUE(GameManagerScreens::Of(gm_)->tipsPanel);
  EXPECT_TRUE(Active(GameManagerScreens::Of(gm_)->tipsPanel->node()));
  EXPECT_EQ(GameManagerScreens::Of(gm_)->tipsPanel->text->text(),
            MutilangManager::GetMuti(CommonGameUI::JudgementKey(p)));
  driver_->Advance(CommonGameUI::kRevealSeconds + 0.1);
  EXPECT_EQ(driver_->timeScale(), 0.0);

  auto* ok = ui->okButton->GetComponent<zv::Button>();
  ok->Click();
  ok->Click();  // a second tap before the level is gone changes nothing
  driver_->RunFrames(2);
  EXPECT_FALSE(hud);
  EXPECT_FALSE(world);
  EXPECT_FALSE(sceneObject);
  EXPECT_FALSE(gm_->currentLevel);
  // Leaving through OK must start game time again, or the level list and the next level would
  // stand still.
  EXPECT_EQ(driver_->timeScale(), 1.0);
  EXPECT_TRUE(Active(GameManagerScreens::Of(gm_)->levelSelect->node()));
  EXPECT_EQ(item_->saveData.playCount, 1);
}

TEST_F(HudGameTest, EnteringTwiceDuringTheCountdownLeavesOneLevel) {
  item_ = gm_->levelSystem->levelDic.begin()->second;
  item_->config.levelPrefabPath = kPath;
  gm_->EnterLevel(item_);
  // The first entry is still counting down and has set no current level, so the second must
  // replace it or be dropped, not add to it.
  gm_->EnterLevel(item_);
  driver_->Advance(3.5);
  // Counts the levels in the UI space rather than trusting the current level, which would look
  // right even with a stray second one.
  std::vector<HudLevel*> levels;
  gm_->uiSpeace->GetComponentsInChildren(levels);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0], gm_->currentLevel.get());
  // The world objects are counted apart, since they live under another parent and one could be
  // left behind there.
  std::vector<zv::Node*> worlds;
  for (const auto& child : gm_->sceneSpeace->children())
    if (child->name() == "World") worlds.push_back(child.get());
  EXPECT_EQ(worlds.size(), 1u);
}

TEST_F(HudTest, ANoteInPlaceOfTheScoreIsDrawnSmallerToFitAndANumberAfterItIsNot) {
  HudLevel* level = MakeLevel(0.0f, 0);
  zv::Text* score = CommonGameUI::Of(level)->scoreText.get();
  const int base = score->fontSize();
  score->SetText("红线后开始统计分数");
  // The font size is read only after a frame has run, both for the note and for the number that
  // follows.
  driver_.RunFrames(1);
  EXPECT_LT(score->fontSize(), base);
  EXPECT_LE(score->preferredHeight(), score->node()->size().y) << "two lines at most";
  level->AddScore(3);
  driver_.RunFrames(1);
  EXPECT_EQ(score->text(), "3");
  // The shrinking must not stick: a short number returns to the size the text had at first.
  EXPECT_EQ(score->fontSize(), base);
}

}  // namespace
}  // namespace hudtest
