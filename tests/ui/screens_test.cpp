/*
 * Boots the main scene in a headless driver and walks through its screens: the opening dialogue,
 * the countdown, the title, the level tutorial with its rewarded video, and the tips. ScreensTest
 * owns the driver, and one of the Boot methods must run before a test touches gm_ or a screen,
 * because the scene is built there. Tests call the click handlers directly and then step frames
 * until the screens settle. Setting the time scale to 0 separates what runs on real time from what
 * runs on game time.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/main_scene.h"
#include "core/core_test_env.h"
#include "core/game_manager.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "platform/ads/ad_sdk.h"
#include "platform/device/application.h"
#include "platform/launch_options.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/stored_settings.h"
#include "save/save_manager.h"
#include "sdk/ad_manager.h"
#include "sdk/app_logger.h"
#include "sdk/statistical_sdk_manager.h"
#include "services/multilang_manager.h"
#include "ui/countdown_ui.h"
#include "ui/game_manager_screens.h"
#include "ui/level_teach.h"
#include "ui/teach_templates.h"
#include "ui/text_dialogue.h"
#include "ui/tips_panel.h"
#include "ui/title_panel.h"

namespace {

using zv::platform::AdsMode;

// A null node counts as hidden, and so does an active node under an inactive parent.
bool Shown(const zv::Node* n) {
  return n && n->activeInHierarchy();
}

// The main scene on a fresh engine and data folder, booted past the logo.
class ScreensTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    zv::platform::AdSettings ads;
    // Videos load without delay and last half a second, which keeps the replay tests well inside
    // the frame limit of FramesUntil.
    ads.loadSeconds = 0.0;
    ads.videoSeconds = 0.5;
    zv::platform::AdSdk::Instance().Configure(ads);
    // Static, so it must be set before the scene is built and is put back in TearDown.
    GameManager::isShowLogo = true;
  }
  void TearDown() override {
    // The driver goes first, so the scene is gone before CoreTest takes down the environment it
    // ran in.
    driver_.reset();
    CoreTest::TearDown();
    zv::platform::LaunchOptions::SetCurrent({});
    GameManager::isShowLogo = false;
  }

  // Stands for a run with the advertising mode given on the command line; a test passes None to
  // have no video to offer.
  GameManager* Boot(AdsMode ads = AdsMode::Ready) {
    zv::platform::LaunchOptions options;
    options.adsMode = ads;
    options.adsGiven = true;  // as --ads: the simulated SDK
    return BootWith(options);
  }
  // As a plain run names no channel: the release.
  GameManager* BootRelease() { return BootWith({}); }
  GameManager* BootWith(const zv::platform::LaunchOptions& options) {
    // The options must be in place before the driver is made, since the scene is built during its
    // construction.
    zv::platform::LaunchOptions::SetCurrent(options);
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    // A plain pointer into the current scene: it is fetched again on each boot and is dead once
    // driver_ is reset.
    gm_ = GameManager::instance.get();
    return gm_;
  }

  std::shared_ptr<LevelItem> Level(const std::string& name) {
    return gm_->levelSystem->GetItemPtrByName(name);
  }

  // Frames until the condition holds, letting the advertising thread deliver meanwhile.
  bool FramesUntil(const std::function<bool()>& done, int frames = 240) {
    // The condition is tested before each frame and once more after the last, so a change made by
    // the final frame still counts.
    for (int i = 0; i < frames && !done(); ++i) {
      // The advertising thread runs on the wall clock, not on the driver's time, so frames alone
      // could run out before it delivers.
      zv::platform::AdSdk::Instance().WaitForCallbacks(std::chrono::milliseconds(50));
      driver_->RunFrames(1);
    }
    return done();
  }

  std::unique_ptr<zv::HeadlessDriver> driver_;
  GameManager* gm_ = nullptr;
};

// ---- dialogue ----

class DialogueTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Boot();
    dialogue_ = GameManagerScreens::Of(gm_)->textDialogue.get();
    // The title is closed so that the dialogue is tested without it.
    GameManagerScreens::Of(gm_)->titlePanel->Close();
    // Counts the calls, so that tests can tell one finish from two.
    dialogue_->OnFinish.Add([this] { ++finished_; });
  }
  // Frames until the first message is printed whole.
  bool PrintOut() {
    // Both flags are needed: while the box is still opening isPrinting is false too, and testing
    // it alone would return before the first character. After a tap on an open box the next
    // message is already printing, so this does not return on the old one.
    return driver_->RunUntil([&] { return dialogue_->isShowing && !dialogue_->isPrinting; }, 10.0);
  }
  // A finished message keeps the pair of transparent colour tags at its end with nothing between
  // them.
  std::string Whole(const std::string& message) const {
    return message + dialogue_->alphaCodeStart + dialogue_->alphaCodeEnd;
  }
  TextDialogue* dialogue_ = nullptr;
  int finished_ = 0;
};

TEST_F(DialogueTest, EightMessagesPrintOneAfterAnotherEachAfterATap) {
  std::vector<std::string> messages;
  for (int i = 1; i <= 8; ++i)
    messages.push_back(MutilangManager::GetMuti("startGameMsg" + std::to_string(i)));
  for (const auto& m : messages) dialogue_->Show(m);
  ASSERT_EQ(dialogue_->messages.size(), 8u);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    ASSERT_TRUE(PrintOut()) << i;
    EXPECT_EQ(dialogue_->text->text(), Whole(messages[i]));
    driver_->Advance(0.5);
    // The message on show stays in the queue until it is tapped away: after two taps, i = 2, six
    // of the eight are left, the third one included.
    EXPECT_EQ(dialogue_->messages.size(), 8u - i) << "no message moves on without a tap";
    dialogue_->OnClick();
  }
  EXPECT_TRUE(dialogue_->messages.empty());
  EXPECT_EQ(finished_, 0) << "OnFinish waits for the box to close";
  // The last tap only empties the queue; the box then needs time to close before OnFinish is
  // called.
  ASSERT_TRUE(driver_->RunUntil([&] { return finished_ > 0; }, 2.0));
  EXPECT_EQ(finished_, 1);
  EXPECT_FALSE(Shown(dialogue_->node()));
  EXPECT_FALSE(dialogue_->isShowing);
}

TEST_F(DialogueTest, EachStepRevealsOneMoreCharacterAndNPlusOneStepsShowItAll) {
  dialogue_->normalTime = 0.0f;  // one character a frame
  const std::string message = "你好，Zorvane！";
  const std::u32string chars = zv::utf8::Decode(message);
  dialogue_->Show(message);
  EXPECT_FALSE(dialogue_->isPrinting) << "printing waits for the box to open";
  std::vector<std::string> seen;
  // The loop must not stop while the box is still opening, when isPrinting is false but nothing
  // has been seen yet; 120 frames is the limit if printing never ends.
  for (int frame = 0; frame < 120 && (seen.empty() || dialogue_->isPrinting); ++frame) {
    driver_->RunFrames(1);
    const std::string& shown = dialogue_->text->text();
    // Keeps each distinct text once, so frames that change nothing do not add to the count.
    if (!shown.empty() && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
  }
  ASSERT_FALSE(dialogue_->isPrinting);
  // The first text hides every character and the last hides none, so the 11 characters of this
  // message give 12 texts.
  ASSERT_EQ(seen.size(), chars.size() + 1);
  for (std::size_t k = 0; k < seen.size(); ++k) {
    // At k = 2 the first two characters are plain and the other nine sit inside the transparent
    // colour tags.
    EXPECT_EQ(seen[k], zv::utf8::Encode(chars.substr(0, k)) + "<color=#00000000>" +
                           zv::utf8::Encode(chars.substr(k)) + "</color>")
        << k;
    EXPECT_EQ(zv::StripRichText(seen[k]), message) << k;
  }
}

TEST_F(DialogueTest, RevealKeepsEveryLineWhereTheWholeTextPutsIt) {
  const std::string message =
      MutilangManager::GetMuti("startGameMsg7") + MutilangManager::GetMuti("startGameMsg5");
  zv::Text* text = dialogue_->text.get();
  text->SetText(message);
  // A copy, not a reference, because the loop sets new texts on the same component.
  const zv::TextLayout whole = text->layout();
  ASSERT_GT(whole.lines.size(), 1u) << "the message must wrap to test the layout";
  const std::u32string chars = zv::utf8::Decode(message);
  // Every third split point is enough to put the tags at many places within the lines.
  for (std::size_t k = 0; k <= chars.size(); k += 3) {
    text->SetText(zv::utf8::Encode(chars.substr(0, k)) + dialogue_->alphaCodeStart +
                  zv::utf8::Encode(chars.substr(k)) + dialogue_->alphaCodeEnd);
    const zv::TextLayout& part = text->layout();
    ASSERT_EQ(part.lines.size(), whole.lines.size()) << k;
    for (std::size_t l = 0; l < whole.lines.size(); ++l) {
      EXPECT_EQ(part.LineText(l), whole.LineText(l)) << k << " line " << l;
      // Equal widths as well as equal characters mean that the tags take up no room, so a line
      // does not shift while it is revealed.
      EXPECT_FLOAT_EQ(part.lines[l].width, whole.lines[l].width) << k << " line " << l;
    }
  }
}

TEST_F(DialogueTest, ATapWhilePrintingHurriesAndTheNextTapMovesOn) {
  // One second a character leaves the message far from done when the tap comes, and a skip time of
  // 0 lets the rest finish within the second allowed below.
  dialogue_->normalTime = 1.0f;
  dialogue_->skipTime = 0.0f;
  dialogue_->Show("第一条消息，慢慢地显示出来");
  dialogue_->Show("第二条");
  ASSERT_TRUE(driver_->RunUntil([&] { return dialogue_->isPrinting; }, 2.0));
  driver_->Advance(0.5);
  // The index reaches 1 as printing starts and the next step is due a whole second later, so it is
  // still 1 after half a second.
  EXPECT_EQ(dialogue_->currentWordIndex, 1) << "one character a second";
  dialogue_->OnClick();
  EXPECT_EQ(dialogue_->wordTime, dialogue_->skipTime);
  EXPECT_EQ(dialogue_->messages.size(), 2u) << "a hurrying tap keeps the message";
  ASSERT_TRUE(driver_->RunUntil([&] { return !dialogue_->isPrinting; }, 1.0));
  EXPECT_EQ(dialogue_->text->text(), Whole("第一条消息，慢慢地显示出来"));
  dialogue_->OnClick();
  EXPECT_EQ(dialogue_->messages.size(), 1u);
  EXPECT_TRUE(dialogue_->isPrinting) << "the open box prints the next message at once";
  EXPECT_EQ(dialogue_->wordTime, dialogue_->normalTime)
      << "the next message starts at the normal pace";
}

TEST_F(DialogueTest, SkipEmptiesTheQueueClosesTheBoxAndStillFinishes) {
  for (int i = 0; i < 8; ++i) dialogue_->Show("消息" + std::to_string(i));
  ASSERT_TRUE(driver_->RunUntil([&] { return dialogue_->isPrinting; }, 2.0));
  dialogue_->OnClickSkip();
  EXPECT_TRUE(dialogue_->messages.empty());
  EXPECT_FALSE(dialogue_->isPrinting);
  ASSERT_TRUE(driver_->RunUntil([&] { return finished_ > 0; }, 2.0));
  // Runs on past the first finish, so that a second call would show in the count.
  driver_->Advance(0.5);
  EXPECT_EQ(finished_, 1);
  EXPECT_FALSE(Shown(dialogue_->node()));
}

TEST_F(DialogueTest, ShowingAnEmptyQueueOnAClosedBoxFinishesAtOnce) {
  dialogue_->Show();
  // No frame has run, so OnFinish was called from within Show itself.
  EXPECT_EQ(finished_, 1);
  EXPECT_FALSE(dialogue_->isShowing);
  EXPECT_FALSE(Shown(dialogue_->node()));
}

// ---- countdown ----

TEST_F(ScreensTest, CountdownFollowsRealTimeWhileGameTimeIsStopped) {
  Boot();
  CoutDownUI* countdown = GameManagerScreens::Of(gm_)->coutDownUI.get();
  auto item = Level("色彩感知");
  driver_->SetTimeScale(0.0);
  const double gameStart = driver_->gameTime();
  const double realStart = driver_->realTime();
  countdown->Show(item);
  EXPECT_EQ(countdown->message->text(), MutilangManager::GetMuti("levelMessageSort_色彩感知"));
  std::vector<std::string> numbers;
  bool closing = false;
  // The limit of 4 s ends the loop if the countdown never closes.
  while (Shown(countdown->node()) && driver_->realTime() - realStart < 4.0) {
    driver_->RunFrames(1);
    // The frame that closes the countdown also gives game time its scale back, so the checks below
    // hold only while it is shown.
    if (!Shown(countdown->node())) break;
    const float left = countdown->timer;
    // The number is the whole seconds left plus one: 2.4 s left shows 3 and 0.4 s left shows 1, so
    // 0 is never on show.
    ASSERT_EQ(countdown->timeText->text(), std::to_string(static_cast<int>(left) + 1))
        << "at " << left << " s left";
    if (numbers.empty() || numbers.back() != countdown->timeText->text())
      numbers.push_back(countdown->timeText->text());
    EXPECT_EQ(driver_->timeScale(), 0.0) << "game time stays stopped while it counts";
    closing = closing || countdown->tp->direction() == zv::PlayDirection::Back;
    // The closing animation may start only when the time left is shorter than its duration, so
    // that it ends together with the count.
    if (left >= countdown->tp->duration()) {
      EXPECT_FALSE(closing) << left;
    }
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_TRUE(closing);
  // One and a half frames at 60 a second are allowed, since the end can only fall on a frame.
  EXPECT_NEAR(driver_->realTime() - realStart, CoutDownUI::kStartTimer, 1.5 / 60.0);
  EXPECT_EQ(driver_->timeScale(), 1.0);
  // Game time may move by one frame at most, the one in which the scale returns to 1.
  EXPECT_NEAR(driver_->gameTime(), gameStart, 1.0 / 60.0);
}

TEST_F(ScreensTest, CountdownShowsThreeForAboutTheFirstSecond) {
  Boot();
  CoutDownUI* countdown = GameManagerScreens::Of(gm_)->coutDownUI.get();
  driver_->SetTimeScale(0.0);
  countdown->Show(Level("点击速度"));
  // About 2.02 s are left here, which shows 3; the next 0.05 s takes it to about 1.97 and the
  // number to 2.
  driver_->Advance(0.98);
  EXPECT_EQ(countdown->timeText->text(), "3");
  driver_->Advance(0.05);
  EXPECT_EQ(countdown->timeText->text(), "2");
}

// ---- title ----

struct TitleCase {
  // Also used as the name of the test instance, so it must be unique and made of letters, digits
  // or underscores.
  const char* name;
  bool saveProgress;
  bool deleteAfterwards;
  bool continueOffered;
};

class TitleTest : public ScreensTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, ContinueIsOfferedExactlyWhenProgressIsSaved) {
  const TitleCase& c = GetParam();
  Boot();
  if (c.saveProgress) Level("色彩感知")->LevelEnd(true, 25);
  // Runs after the save and before Show, because the title looks for progress when it is shown.
  if (c.deleteAfterwards) SaveManager::DeleteFile("Level");
  TitlePanel* title = GameManagerScreens::Of(gm_)->titlePanel.get();
  title->Show();
  EXPECT_EQ(title->haveSaveData, c.continueOffered);
  EXPECT_EQ(title->continueGame->interactable(), c.continueOffered);
  EXPECT_NE(title->version->text().find(gm_->channel.channelName), std::string::npos);
  title->OnClickNew();
  // With progress new game asks first; without, it starts at once.
  EXPECT_EQ(Shown(title->confirm.get()), c.continueOffered);
  EXPECT_EQ(Shown(title->node()), c.continueOffered);
  EXPECT_EQ(Shown(GameManagerScreens::Of(gm_)->textDialogue->node()), !c.continueOffered);
}

// The third case makes progress and then deletes its file, so that the offer is shown to follow
// the saved file.
INSTANTIATE_TEST_SUITE_P(Cases, TitleTest,
                         ::testing::Values(TitleCase{"FirstStart", false, false, false},
                                           TitleCase{"WithProgress", true, false, true},
                                           TitleCase{"ProgressDeleted", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, ConfirmedNewGameErasesProgressAndOpensTheDialogue) {
  Boot();
  Level("色彩感知")->LevelEnd(true, 25);
  TitlePanel* title = GameManagerScreens::Of(gm_)->titlePanel.get();
  title->Show();
  title->OnClickNew();
  // Called directly in place of a tap on the confirmation that OnClickNew has opened.
  title->NewGame();
  EXPECT_FALSE(SaveManager::HasFile("Level"));
  // Erasing the file is not enough: the level items already in memory must forget their pass as
  // well.
  EXPECT_FALSE(Level("色彩感知")->IsPass());
  EXPECT_FALSE(Shown(title->node()));
  EXPECT_FALSE(Shown(title->confirm.get()));
  EXPECT_EQ(GameManagerScreens::Of(gm_)->textDialogue->messages.size(), 8u);
  EXPECT_EQ(AnalyticsEventNames().back(), "游戏完成度/开始游戏");
}

// ---- tutorial ----

TEST_F(ScreensTest, TutorialLoadsTheLevelsCardOnceEvenWhenShownTwiceQuickly) {
  Boot();
  LevelTeach* teach = GameManagerScreens::Of(gm_)->levelTeach.get();
  // A level without a tutorial card of its own (every shipped level has one, so this one
  // is added here) gets the generated one, whose message line this checks.
  const std::string second = "未做教学的关卡";
  // Built by hand and handed straight to Show, so it never enters the level system's list; it only
  // gets the pointer back to the system.
  auto extra = std::make_shared<LevelItem>();
  extra->levelSystem = gm_->levelSystem.get();
  extra->config.levelName = second;
  extra->config.levelType = 2;
  // No frame runs between the two calls, so the first card must give way to the second instead of
  // standing beside it.
  teach->Show(Level("色彩感知"));
  teach->Show(extra);
  driver_->RunFrames(3);
  zv::Node* content = teach->scroll->content.get();
  ASSERT_EQ(content->childCount(), 1u);
  ASSERT_TRUE(teach->teachObject);
  EXPECT_EQ(teach->teachObject->name(), "Teach_" + second);
  EXPECT_EQ(teach->levelName->text(), MutilangManager::GetMuti("LevelName_" + second));
  auto* message = teach->teachObject->FindChild("Message")->GetComponent<zv::Text>();
  EXPECT_EQ(message->text(), MutilangManager::GetMuti("levelMessageSort_" + second));
  EXPECT_GE(content->size().y, teach->teachObject->size().y) << "the content fits the card";
  EXPECT_FALSE(Shown(teach->doneGo.get()));
  EXPECT_FALSE(Shown(teach->AdPanel.get()));
}

TEST_F(ScreensTest, AHandMadeTutorialIsNotReplaced) {
  Boot();
  auto item = Level("节奏精准");
  // Registered before Show, under the path where the tutorial looks for this level's card. A
  // generated card would be named Teach_ and the level's name, so the node name tells the two
  // apart.
  zv::Templates::Register(LevelTeach::TeachPath(item->config.levelName),
                          [] { return zv::Node::CreateRect("HandMade"); });
  GameManagerScreens::Of(gm_)->levelTeach->Show(item);
  driver_->RunFrames(2);
  ASSERT_TRUE(GameManagerScreens::Of(gm_)->levelTeach->teachObject);
  EXPECT_EQ(GameManagerScreens::Of(gm_)->levelTeach->teachObject->name(), "HandMade");
}

TEST_F(ScreensTest, PlayingANewLevelStartsTheCountdownAtOnce) {
  Boot();
  LevelTeach* teach = GameManagerScreens::Of(gm_)->levelTeach.get();
  teach->Show(Level("色彩感知"));
  driver_->Advance(0.5);
  teach->OnClickPlay();
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm_)->coutDownUI->node()));
  EXPECT_FALSE(Shown(teach->AdPanel.get()));
  driver_->Advance(0.5);
  EXPECT_FALSE(Shown(teach->node())) << "the tutorial closes on real time";
}

struct ReplayCase {
  const char* name;
  AdsMode ads;
  // True when a video can be shown and the level starts after it; false when only a tip comes up.
  bool replays;
};

class ReplayTest : public ScreensTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayTest, APassedLevelIsReplayedOnlyAfterARewardedVideo) {
  const ReplayCase& c = GetParam();
  Boot(c.ads);
  auto item = Level("色彩感知");
  // A pass is what turns the play button into the replay offer; the score of 30 is not checked
  // here.
  item->LevelEnd(true, 30);
  LevelTeach* teach = GameManagerScreens::Of(gm_)->levelTeach.get();
  teach->Show(item);
  driver_->Advance(0.5);
  EXPECT_TRUE(Shown(teach->doneGo.get()));
  teach->OnClickPlay();
  EXPECT_TRUE(Shown(teach->AdPanel.get())) << "the replay offer instead of the level";
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm_)->coutDownUI->node()));
  // Without ads a video never becomes ready, so waiting for one would only use up the frames and
  // fail.
  if (c.ads == AdsMode::Ready) {
    ASSERT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
  }
  teach->OnClickAd();
  if (!c.replays) {
    EXPECT_TRUE(Shown(GameManagerScreens::Of(gm_)->tipsPanel->node()));
    EXPECT_EQ(GameManagerScreens::Of(gm_)->tipsPanel->text->text(),
              "广告还没有准备好,请检查您的网络");
    // A second more gives a countdown started late the time to appear.
    driver_->Advance(1.0);
    EXPECT_TRUE(Shown(teach->node())) << "the player stays on the tutorial";
    EXPECT_FALSE(Shown(GameManagerScreens::Of(gm_)->coutDownUI->node()));
    return;
  }
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm_)->coutDownUI->node()))
      << "nothing starts before the video's outcome";
  // The countdown comes up only once the video has played out and its result has been delivered.
  ASSERT_TRUE(FramesUntil([&] { return Shown(GameManagerScreens::Of(gm_)->coutDownUI->node()); }));
  const auto events = AnalyticsEventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "广告/视频/重新玩/色彩感知"), events.end());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayTest,
                         ::testing::Values(ReplayCase{"AdReady", AdsMode::Ready, true},
                                           ReplayCase{"NoAd", AdsMode::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, TheReleaseReplaysAPassedLevelAtOnceWithoutAVideo) {
  BootRelease();
  auto item = Level("色彩感知");
  item->LevelEnd(true, 30);
  LevelTeach* teach = GameManagerScreens::Of(gm_)->levelTeach.get();
  teach->Show(item);
  driver_->Advance(0.5);
  teach->OnClickPlay();
  EXPECT_FALSE(Shown(teach->AdPanel.get())) << "no replay offer";
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm_)->coutDownUI->node()));
  // The countdown could also start with a video running behind it, so this is checked apart from
  // the missing offer.
  EXPECT_FALSE(zv::platform::AdSdk::Instance().rewardedVideoShowing());
}

TEST_F(ScreensTest, TheTitleNamesATestBuildButShowsAReleaseByItsVersionAlone) {
  const std::string version(zv::platform::Application::Version());
  BootRelease();
  GameManagerScreens::Of(gm_)->titlePanel->Show();
  EXPECT_EQ(GameManagerScreens::Of(gm_)->titlePanel->version->text(), version);
  // The old scene must go first: the assignment in BootWith builds the new driver before it
  // destroys the one it replaces, and the two scenes would overlap.
  driver_.reset();
  Boot();
  GameManagerScreens::Of(gm_)->titlePanel->Show();
  EXPECT_EQ(GameManagerScreens::Of(gm_)->titlePanel->version->text(), "测试版" + version);
}

TEST_F(ScreensTest, AFailedVideoKeepsThePlayerOnTheTutorial) {
  Boot();
  auto item = Level("色彩感知");
  item->LevelEnd(true, 30);
  LevelTeach* teach = GameManagerScreens::Of(gm_)->levelTeach.get();
  teach->Show(item);
  teach->OnClickPlay();
  ASSERT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
  teach->OnClickAd();
  // Reports a failure by hand while the video is still pending, in place of the SDK's own result.
  ADManager::OnVideoPlayFinish(false);
  // The stored callback is cleared once the outcome has been handled, which marks the point from
  // which the screens can be checked.
  ASSERT_TRUE(FramesUntil([] { return !ADManager::videoAdCallBack; }));
  driver_->Advance(0.5);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm_)->coutDownUI->node()));
  EXPECT_TRUE(Shown(teach->node()));
}

// ---- tips ----

TEST_F(ScreensTest, TipFitsItsTextRestartsOnASecondCallAndHidesOnRealTime) {
  Boot();
  TipsPanel* tips = GameManagerScreens::Of(gm_)->tipsPanel.get();
  zv::Node* box = tips->text->node()->parent();
  // With game time stopped, the tip can only hide if it runs on real time.
  driver_->SetTimeScale(0.0);
  tips->Show("短");
  const float narrow = box->size().x;
  driver_->Advance(1.5);
  tips->Show("一条比较长的提示，盒子应该变宽");
  EXPECT_GT(box->size().x, narrow);
  EXPECT_GE(box->size().x, tips->text->preferredWidth());
  // Read before a frame runs, so Show itself must have put the animation back to its start.
  EXPECT_EQ(tips->anim->normalizedTime(), 0.0f);
  // Now 3 s have passed since the first call but only 1.5 s since the second, so a tip that kept
  // its first timing would be further on than this one.
  driver_->Advance(1.5);
  EXPECT_TRUE(Shown(tips->node())) << "the second call started the moment again";
  ASSERT_TRUE(driver_->RunUntil([&] { return !Shown(tips->node()); }, 3.0));
}

}  // namespace
