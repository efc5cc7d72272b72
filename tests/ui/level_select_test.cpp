/*
 * Boots the main scene headlessly with a chosen ad setup, opens the level selection and checks its
 * groups, entries, folding, progress, ad buttons and the way to the report. Launch options, stored
 * progress and config files are read while the game starts, so a test prepares them before it
 * calls one of the Open helpers. Screen animations run on the driver's simulated time, while ad
 * callbacks come from another thread in real time and need FramesUntil. A second fixture points
 * the game to a copy of its content with one level added and follows that level from the selection
 * to the report.
 */
#include "ui/level_select.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/main_scene.h"
#include "core/core_test_env.h"
#include "core/score_to_rank.h"
#include "engine/animation/animation_player.h"
#include "engine/assets/asset_roots.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "levels/coming_soon/level_object_coming_soon.h"
#include "services/multilang_manager.h"
#include "services/thread_manager.h"
#include "ui/ability_attributes.h"
#include "ui/end_panel.h"
#include "ui/game_manager_screens.h"
#include "ui/level_select_item.h"
#include "ui/level_teach.h"
#include "ui/level_ui_item.h"
#include "ui/tips_panel.h"

namespace {

using zv::platform::StoredSettings;

// Null counts as inactive, so checks that something is hidden also hold for a node that does not
// exist.
bool Active(const zv::Node* n) {
  return n && n->activeInHierarchy();
}
// False for an empty handle too, such as one whose panel has been destroyed.
template <typename T>
bool Shown(const zv::Handle<T>& h) {
  return h && Active(h->node());
}
// On screen: active and not clipped away by a mask (a folded list is clipped).
bool Visible(const zv::Node* n) {
  // Tests a single point, the node's own origin. A partly clipped node counts as visible as long
  // as that point is not masked.
  return Active(n) && zv::RectMask::Reveals(n, n->TransformPoint({0.0f, 0.0f}));
}

class LevelSelectTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    zv::platform::AdSettings ads;
    // Videos load at once and last half a second, which keeps the real-time waits in FramesUntil
    // short.
    ads.loadSeconds = 0.0;
    ads.videoSeconds = 0.5;
    zv::platform::AdSdk::Instance().Configure(ads);
  }
  void TearDown() override {
    // The launch options are global, so they are put back to the defaults before the next test
    // boots.
    zv::platform::LaunchOptions::SetCurrent({});
    CoreTest::TearDown();
  }

  // Boots the main scene with its ad callbacks dispatched to the main thread, past the
  // logo, and opens the level selection.
  LevelSelect* Open(zv::platform::AdsMode ads = zv::platform::AdsMode::Ready) {
    zv::platform::LaunchOptions options;
    options.adsMode = ads;
    options.adsGiven = true;  // as --ads: the simulated SDK
    return OpenWith(options);
  }
  // As a plain run names no channel: the release.
  LevelSelect* OpenRelease() { return OpenWith({}); }
  // The order matters: the options are set before the scene is built from them, and the dispatcher
  // is added before any time passes, so ad callbacks during the first seconds find it.
  LevelSelect* OpenWith(const zv::platform::LaunchOptions& options) {
    zv::platform::LaunchOptions::SetCurrent(options);
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    AddDispatcher();
    driver_->Advance(3.0);
    GameManagerScreens::Of(gm())->levelSelect->Show();
    driver_->RunFrames(1);
    return select();
  }
  // ThreadManager is what runs callbacks from other threads on the main thread. The node belongs
  // to the current scene, so a restart needs a new one.
  void AddDispatcher() {
    driver_->scene().root()->CreateChild("ThreadManager")->AddComponent<ThreadManager>();
  }
  // Stores progress before boot, as a previous session would have.
  void StorePassed(const std::vector<std::string>& names, int score) {
    // Runs before the game exists, so the save system has to be initialised here. With score 3
    // each name gets {"score":3,"isPass":true,"playCount":1}.
    SaveManager::Init();
    for (const auto& name : names)
      SaveManager::Save("Level", name,
                        SaveManager::JsonData(R"({"score":)" + std::to_string(score) +
                                              R"(,"isPass":true,"playCount":1})"));
    // Writes the entries out, so the game finds them when it boots.
    SaveManager::Flush();
  }
  // Runs frames until the condition holds, letting the ad SDK's thread deliver.
  bool FramesUntil(const std::function<bool()>& done, double seconds = 3.0) {
    // The limit is in real seconds, not the driver's simulated ones, because the SDK works on its
    // own thread.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds returns at once
    // without running a frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // First gives the callbacks up to 50 ms to arrive, then runs a frame in which the dispatcher
      // can deliver them.
      zv::platform::AdSdk::Instance().WaitForCallbacks(std::chrono::milliseconds(50));
      driver_->RunFrames(1);
      // Keeps the loop from spinning when the wait above returns immediately.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  GameManager* gm() const { return GameManager::instance.get(); }
  LevelSelect* select() const { return GameManagerScreens::Of(gm())->levelSelect.get(); }
  LevelSelectItem* group(int i) const { return select()->items.at(i).get(); }
  // Searches all groups by level name and gives null when none has it; the tests use the result
  // unchecked, so the name must be in the catalogue.
  LevelUIItem* entry(const std::string& name) const {
    for (auto& g : select()->items)
      for (auto& e : g->levelUIItems)
        if (e->levelKey == name) return e.get();
    return nullptr;
  }
  LevelItem* level(const std::string& name) const { return gm()->levelSystem->GetItemByName(name); }
  std::vector<std::string> AllLevelNames() const {
    std::vector<std::string> names;
    for (auto& [name, item] : gm()->levelSystem->levelDic) names.push_back(name);
    return names;
  }
  int LevelCount() const { return static_cast<int>(gm()->levelSystem->levelDic.size()); }
  // The catalogue's levels of an attribute group, in catalogue order.
  std::vector<std::string> GroupLevelNames(int i) const {
    const LevelSystem::Groups groups = gm()->levelSystem->GroupByType(kAbilityAttributes.size());
    std::vector<std::string> names;
    for (const LevelConfig* l : groups.at(static_cast<std::size_t>(i)))
      names.push_back(l->levelName);
    return names;
  }
  // A group's count of passed levels out of its catalogue size, as its header shows it.
  std::string GroupCount(int i, int done) const {
    // For a group of three levels with one passed this gives "1/3".
    return std::to_string(done) + "/" + std::to_string(GroupLevelNames(i).size());
  }
  // The tip shown since the last call ("" for none).
  std::string TakeTip() {
    zv::Text* text = GameManagerScreens::Of(gm())->tipsPanel->text.get();
    // An inactive panel may still hold an old text, so the text counts only while the panel is
    // shown.
    std::string shown = Active(GameManagerScreens::Of(gm())->tipsPanel->node()) ? text->text() : "";
    // Cleared on every call, so a second call gives "" unless a new tip was set, even if the panel
    // is still on screen.
    text->SetText("");
    return shown;
  }
  std::string ProgressLine(int done, int left) const {
    return MutilangManager::GetMuti("progressText", {std::to_string(done), std::to_string(left)});
  }
  float GroupY(int i) const { return group(i)->node()->anchoredPosition().y; }

  std::unique_ptr<zv::HeadlessDriver> driver_;
};

TEST_F(LevelSelectTest, EveryCatalogueLevelInItsAttributeGroupNothingPassed) {
  LevelSelect* s = Open();
  ASSERT_EQ(s->items.size(), 5u);
  const char* attributes[] = {"感知", "智力", "反应", "精准", "速度"};
  // Collects the entries group after group, to compare their order with the catalogue's at the
  // end.
  std::vector<std::string> inOrder;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(group(i)->id, i);
    EXPECT_EQ(group(i)->node()->name(), attributes[i]);
    EXPECT_EQ(group(i)->levelUIItems.size(), GroupLevelNames(i).size());
    EXPECT_FALSE(Active(group(i)->doneObject.get()));
    EXPECT_EQ(group(i)->countText->text(), GroupCount(i, 0));
    for (auto& e : group(i)->levelUIItems) {
      inOrder.push_back(e->levelKey);
      // Compares pointers: the entry has to refer to the game's own level item, not to a copy.
      EXPECT_EQ(e->levelItem.get(), level(e->levelKey));
      EXPECT_TRUE(Active(e->notDone.get())) << e->levelKey;
      EXPECT_FALSE(Active(e->score.get())) << e->levelKey;
      EXPECT_FALSE(e->isDone);
    }
  }
  // Holds only while the catalogue lists each attribute's levels together and the attributes in
  // this order.
  EXPECT_EQ(inOrder, AllLevelNames());
  EXPECT_EQ(s->progressText->text(), ProgressLine(0, LevelCount()));
  EXPECT_EQ(s->progressSlider->value(), 0.0f);
  EXPECT_TRUE(Active(s->progressObject.get()));
  EXPECT_FALSE(Active(s->finishObject.get()));
  // -1 means that no group is unfolded.
  EXPECT_EQ(s->openIndex, -1);
  EXPECT_FALSE(s->isHide);
}

TEST_F(LevelSelectTest, ARecordedResultShowsScoreAndPercentile) {
  Open();
  LevelItem* colour = level("色彩感知");
  // Ends the level on its item alone. The screen is not shown again, so the checks below prove
  // that it follows results by itself.
  colour->LevelEnd(true, 30);
  LevelUIItem* e = entry("色彩感知");
  EXPECT_TRUE(e->isDone);
  EXPECT_FALSE(Active(e->notDone.get()));
  EXPECT_TRUE(Active(e->score.get()));
  EXPECT_EQ(e->scoreText->text(), MutilangManager::GetMuti("分数:x", {"30"}));
  // The percentage is cut off, not rounded: a share of 0.579 would read 57.
  const int percent =
      static_cast<int>(std::trunc(ScoreToRank::GetDisplayPercent("色彩感知", 30) * 100.0f));
  EXPECT_GT(percent, 0);
  EXPECT_EQ(e->percentText->text(), " 超越" + std::to_string(percent) + "%");
  EXPECT_EQ(group(0)->countText->text(), GroupCount(0, 1));
  EXPECT_EQ(select()->progressText->text(), ProgressLine(1, LevelCount() - 1));
  // The slider counts passed levels; it does not hold a fraction, so one level gives 1.0.
  EXPECT_EQ(select()->progressSlider->value(), 1.0f);
  // A lower run keeps the best score on the entry.
  colour->LevelEnd(true, 5);
  EXPECT_EQ(e->scoreText->text(), MutilangManager::GetMuti("分数:x", {"30"}));
}

// The texts shown under a node.
std::vector<std::string> ShownTexts(zv::Node* node) {
  // Collects every text below the node and keeps those that are active, so a hidden label is left
  // out.
  std::vector<zv::Text*> texts;
  node->GetComponentsInChildren(texts);
  std::vector<std::string> shown;
  for (const zv::Text* t : texts)
    if (Active(t->node())) shown.push_back(t->text());
  return shown;
}

TEST_F(LevelSelectTest, NoEntryLooksLockedAndOneWithAnOpenPreLevelCanBeEntered) {
  Open();
  // Makes sure the case is real: the level before this one has not been passed.
  ASSERT_FALSE(level("动态视力")->GetPreLevel()->IsPass());
  const std::vector<std::string> notDone{MutilangManager::GetMuti("未完成")};
  for (const char* name : {"色彩感知", "差异感知", "动态视力", "反应2"}) {
    zv::Node* shown = entry(name)->notDone.get();
    EXPECT_EQ(ShownTexts(shown), notDone) << name;
    // Holds whether the entry has no Lock child at all or has one that is hidden.
    EXPECT_FALSE(Active(shown->FindChild("Lock"))) << name;
  }

  // The entry opens its tutorial although the earlier level is still open.
  entry("动态视力")->OnClickButton();
  driver_->Advance(0.2);
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->levelTeach));
  EXPECT_EQ(GameManagerScreens::Of(gm())->levelTeach->levelItem.get(), level("动态视力"));
}

TEST_F(LevelSelectTest, AGroupUnfoldsItsEntriesAndPushesTheGroupsBelowDown) {
  LevelSelect* s = Open();
  // The folded positions are the reference for all three steps below; y falls as a group moves
  // down.
  const float y0 = GroupY(0), y1 = GroupY(1), y3 = GroupY(3), y4 = GroupY(4);
  const float folded = s->groupList->size().y;
  // notDone is a child of the entry, so its parent gives the node whose visibility matters.
  zv::Node* entryNode = entry("色彩感知")->notDone->parent();
  EXPECT_FALSE(Visible(entryNode)) << "folded lists are out of sight";

  group(0)->button->Click();
  // The index changes with the click itself, while the groups take their time to move.
  EXPECT_EQ(s->openIndex, 0);
  driver_->Advance(1.0);
  EXPECT_EQ(GroupY(0), y0);
  // Groups 1 and 4 drop by the same unfoldHeight and the list grows by it, so the scroll range
  // covers the longer content.
  EXPECT_FLOAT_EQ(GroupY(1), y1 - s->unfoldHeight);
  EXPECT_FLOAT_EQ(GroupY(4), y4 - s->unfoldHeight);
  EXPECT_FLOAT_EQ(s->groupList->size().y, folded + s->unfoldHeight);
  zv::Node* list = group(0)->childsTrans.get();
  EXPECT_FLOAT_EQ(list->anchoredPosition().y,
                  LevelSelectItem::kListTop - list->size().y - LevelSelectItem::kListGap);
  EXPECT_TRUE(Visible(entryNode));
  // 1 is the end of the unfolding animation, 0 its folded start.
  EXPECT_FLOAT_EQ(group(0)->tp->normalizedTime(), 1.0f);

  // A second header tap folds the open group instead of unfolding the tapped one.
  group(2)->button->Click();
  driver_->Advance(1.0);
  EXPECT_EQ(s->openIndex, -1);
  EXPECT_FLOAT_EQ(GroupY(1), y1);
  EXPECT_FLOAT_EQ(GroupY(4), y4);
  EXPECT_FLOAT_EQ(s->groupList->size().y, folded);
  EXPECT_FALSE(Visible(entryNode));
  // The tapped group itself never began to unfold.
  EXPECT_FLOAT_EQ(group(2)->tp->normalizedTime(), 0.0f);

  // A later group leaves the ones above it in place.
  group(3)->button->Click();
  driver_->Advance(1.0);
  EXPECT_EQ(s->openIndex, 3);
  // Groups 1 and 3 lie at or above the opened list and keep their folded positions; only group 4
  // moves.
  EXPECT_FLOAT_EQ(GroupY(1), y1);
  EXPECT_FLOAT_EQ(GroupY(3), y3);
  EXPECT_FLOAT_EQ(GroupY(4), y4 - s->unfoldHeight);
  EXPECT_TRUE(Visible(entry("控制精准")->notDone->parent()));
}

TEST_F(LevelSelectTest, TappingTwiceBeforeTheListOpensStillEndsFolded) {
  LevelSelect* s = Open();
  const float y1 = GroupY(1);
  group(1)->button->Click();
  // Two frames are too short for the list to open, so the second click falls into the running
  // animation.
  driver_->RunFrames(2);
  group(1)->button->Click();
  driver_->Advance(1.5);
  EXPECT_EQ(s->openIndex, -1);
  EXPECT_FLOAT_EQ(GroupY(1), y1);
  EXPECT_FLOAT_EQ(group(1)->tp->normalizedTime(), 0.0f);
  // The screen's own animation has also come to its end and is not stuck halfway.
  EXPECT_FLOAT_EQ(s->tp->normalizedTime(), 1.0f);
}

TEST_F(LevelSelectTest, EnteringHidesTheContentAndOpensTheTutorial) {
  LevelSelect* s = Open();
  s->EnterLevel("色彩感知");
  // The screen counts as hidden at once, but the tutorial comes a moment later, within 0.2
  // seconds.
  EXPECT_TRUE(s->isHide);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->levelTeach));
  driver_->Advance(0.2);
  ASSERT_TRUE(Shown(GameManagerScreens::Of(gm())->levelTeach));
  EXPECT_EQ(GameManagerScreens::Of(gm())->levelTeach->levelItem.get(), level("色彩感知"));
  EXPECT_FLOAT_EQ(s->contentGroup->alpha(), 0.0f);
  // Content faded to nothing would still take clicks if it stayed interactable.
  EXPECT_FALSE(s->contentGroup->interactable());
}

TEST_F(LevelSelectTest, TappingAnEntryWhileHiddenDoesNothing) {
  LevelSelect* s = Open();
  s->Hide();
  entry("色彩感知")->OnClickButton();
  driver_->Advance(0.5);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->levelTeach));
  // Folding is refused while hidden too.
  s->openIndex = 0;
  // The index was set by hand, so there is something to fold. It stays 0 because a hidden screen
  // refuses; an accepted call would have made it -1.
  s->CloseCurrentSelect();
  driver_->Advance(0.5);
  EXPECT_EQ(s->openIndex, 0);
}

TEST_F(LevelSelectTest, AnUnknownLevelBringsTheSelectionBack) {
  LevelSelect* s = Open();
  // No level has this name, so there is no tutorial to open, and the screen must not stay hidden
  // with nothing in front of it.
  s->EnterLevel("没有这一关");
  driver_->Advance(0.5);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->levelTeach));
  EXPECT_FALSE(s->isHide);
  EXPECT_FLOAT_EQ(s->contentGroup->alpha(), 1.0f);
}

TEST_F(LevelSelectTest, ALevelWithoutItsTestLeadsThroughTheTutorialToComingSoonAndBack) {
  LevelSelect* s = Open();
  LevelItem* item = level("旋转速度");
  // Changed before the entry is clicked, so that playing the level loads the template registered
  // under this path.
  item->config.levelPrefabPath = "Tests/SelectComingSoon.prefab";
  zv::Templates::Register(item->config.levelPrefabPath, &LevelObject_ComingSoon::BuildTemplate);
  entry("旋转速度")->OnClickButton();
  driver_->Advance(0.2);
  ASSERT_TRUE(Shown(GameManagerScreens::Of(gm())->levelTeach));
  GameManagerScreens::Of(gm())->levelTeach->OnClickPlay();
  // Loading takes some frames, so this waits for the level to exist before casting it.
  ASSERT_TRUE(driver_->RunUntil([&] { return static_cast<bool>(gm()->currentLevel); }, 5.0));
  auto* soon = dynamic_cast<LevelObject_ComingSoon*>(gm()->currentLevel.get());
  ASSERT_NE(soon, nullptr);
  // While a level runs the screen's whole node is inactive, not just its content faded as under
  // the tutorial.
  EXPECT_FALSE(Active(s->node()));
  soon->OnClickBack();
  driver_->RunFrames(2);
  EXPECT_TRUE(Active(s->node()));
  EXPECT_FALSE(s->isHide);
  // Coming back from the placeholder records no result, so the entry still reads as not done.
  EXPECT_TRUE(Active(entry("旋转速度")->notDone.get()));
}

TEST_F(LevelSelectTest, PassingTheLastLevelCongratulatesOnceAndShowsTheFinishMark) {
  std::vector<std::string> names;
  {
    // The names come from a separate LevelSystem, because progress has to be stored before the
    // game and its own level system exist.
    LevelSystem authored;
    authored.Init(UsefulAssets::LoadAuthored().levelData->text);
    for (auto& [name, item] : authored.levelDic) names.push_back(name);
  }
  const std::string last = names.back();
  // All levels but the last are stored as passed, one step before completion.
  names.pop_back();
  StorePassed(names, 3);
  LevelSelect* s = Open();
  EXPECT_EQ(TakeTip(), "");
  EXPECT_EQ(s->progressText->text(), ProgressLine(LevelCount() - 1, 1));
  // Group 3 is complete and group 4 is not, because the level left over is the last of group 4.
  EXPECT_EQ(group(3)->countText->text(),
            GroupCount(3, static_cast<int>(GroupLevelNames(3).size())));
  EXPECT_TRUE(Active(group(3)->doneObject.get()));
  EXPECT_FALSE(Active(group(4)->doneObject.get()));

  level(last)->LevelEnd(true, 1);
  EXPECT_EQ(TakeTip(), "恭喜你完成所有测试");
  EXPECT_FALSE(Active(s->progressObject.get()));
  EXPECT_TRUE(Active(s->finishObject.get()));
  EXPECT_TRUE(Active(group(4)->doneObject.get()));
  EXPECT_EQ(s->progressText->text(), ProgressLine(LevelCount(), 0));
  // A better result on a passed level completes nothing new. TakeTip has cleared the text, so ""
  // means that no second tip was set.
  level(last)->LevelEnd(true, 2);
  EXPECT_EQ(TakeTip(), "");
  EXPECT_TRUE(Active(s->finishObject.get()));
}

TEST_F(LevelSelectTest, ProgressAlreadyCompleteCongratulatesAtStartUp) {
  {
    LevelSystem authored;
    authored.Init(UsefulAssets::LoadAuthored().levelData->text);
    std::vector<std::string> names;
    for (auto& [name, item] : authored.levelDic) names.push_back(name);
    StorePassed(names, 4);
  }
  LevelSelect* s = Open();
  // Here the tip comes from the first showing of the screen, with no level played; hiding and
  // showing it again must not repeat it.
  EXPECT_EQ(TakeTip(), "恭喜你完成所有测试");
  EXPECT_TRUE(Active(s->finishObject.get()));
  s->Hide();
  s->Show();
  EXPECT_EQ(TakeTip(), "");
}

// One row of the table below: the channel, the remote switch, the stored choice and the ad mode,
// with the button state expected from them.
struct BannerButtonCase {
  // Used as the test's name, so it may hold only letters, digits and underscores and must differ
  // from row to row.
  const char* name;
  const char* channel;
  const char* remoteSwitch;  // bannerToggleForZQR, or nullptr for none
  bool removed;              // "disableBanner" stored
  zv::platform::AdsMode ads;
  bool offered;
};

class BannerButtonTest : public LevelSelectTest,
                         public ::testing::WithParamInterface<BannerButtonCase> {};

TEST_P(BannerButtonTest, OfferedOnlyWhenChannelAllowsBannersRemainAndAVideoIsReady) {
  const BannerButtonCase& c = GetParam();
  if (c.remoteSwitch) {
    std::filesystem::create_directories(dataDir_);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game boots.
    std::ofstream(dataDir_ / "analytics_config.json")
        << nlohmann::json{{"bannerToggleForZQR", c.remoteSwitch}}.dump();
  }
  if (c.removed) StoredSettings::SetInt(LevelSelect::kDisableBannerKey, 1);
  LevelSelect* s = Open(c.ads);
  // Set after booting, so the ad state worked out during the start is out of date until
  // RefreshAdState runs below.
  gm()->channel.channelId = c.channel;
  // Without ads no video would ever become ready, and the wait would only run into its limit.
  if (c.ads == zv::platform::AdsMode::Ready) {
    ASSERT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
  }
  s->RefreshAdState();
  EXPECT_EQ(s->disableBanner, c.removed);
  EXPECT_EQ(Active(s->disabneBannerButton.get()), c.offered);
}

using zv::platform::AdsMode;
// The remote switch matters on the zqr channel alone: "0" hides the button there but not on the
// official one, and a missing switch counts as on. A stored removal or the lack of a video hides
// it on the official channel as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerButtonTest,
    ::testing::Values(
        BannerButtonCase{"OtherChannelReady", "official", nullptr, false, AdsMode::Ready, true},
        BannerButtonCase{"OtherChannelSwitchOff", "official", "0", false, AdsMode::Ready, true},
        BannerButtonCase{"OtherChannelNoVideo", "official", nullptr, false, AdsMode::None, false},
        BannerButtonCase{"OtherChannelRemoved", "official", nullptr, true, AdsMode::Ready, false},
        BannerButtonCase{"ZqrSwitchOff", "zqr", "0", false, AdsMode::Ready, false},
        BannerButtonCase{"ZqrSwitchOn", "zqr", "1", false, AdsMode::Ready, true},
        BannerButtonCase{"ZqrNoSwitch", "zqr", nullptr, false, AdsMode::Ready, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectTest, TheAdStateIsRefreshedEveryTenSeconds) {
  LevelSelect* s = Open();
  ASSERT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
  // Hidden by hand, so that its return shows that a refresh took place.
  s->disabneBannerButton->SetActive(false);
  // Half a second is left: after 0.3 seconds about 0.2 remain and nothing happens, after another
  // 0.3 the timer has run out, refreshed the state and started again near ten.
  s->timer = 0.5f;
  driver_->Advance(0.3);
  EXPECT_FALSE(Active(s->disabneBannerButton.get()));
  driver_->Advance(0.3);
  EXPECT_TRUE(Active(s->disabneBannerButton.get()));
  EXPECT_GT(s->timer, 9.0f);
}

TEST_F(LevelSelectTest, WatchingTheVideoRemovesTheBanner) {
  LevelSelect* s = Open();
  const std::string banner = ADManager::bannerId;
  // Both have to be true first: a video to watch, and a visible banner whose removal can be seen.
  ASSERT_TRUE(FramesUntil([&] {
    return ADManager::CanPlayVideo() && zv::platform::AdSdk::Instance().bannerVisible(banner);
  }));
  s->RefreshAdState();
  ASSERT_TRUE(Active(s->disabneBannerButton.get()));
  s->disabneBannerButton->GetComponent<zv::Button>()->Click();
  EXPECT_TRUE(zv::platform::AdSdk::Instance().rewardedVideoShowing());
  // The reward arrives from the SDK's thread after the half-second video, so this needs real time
  // and frames, not Advance.
  ASSERT_TRUE(FramesUntil([&] { return s->disableBanner; }));
  EXPECT_EQ(StoredSettings::GetInt(LevelSelect::kDisableBannerKey), 1);
  EXPECT_FALSE(zv::platform::AdSdk::Instance().bannerVisible(banner));
  EXPECT_FALSE(Active(s->disabneBannerButton.get()));
  EXPECT_EQ(TakeTip(), "感谢您的支持");
  const auto events = AnalyticsEventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "广告/视频/去广告"), events.end());

  // Removed for good: the banner stays away the next time the screen opens.
  s->node()->SetActive(false);
  // The screen is closed and opened again, as the banner could otherwise return with it.
  s->Show();
  driver_->RunFrames(2);
  EXPECT_FALSE(zv::platform::AdSdk::Instance().bannerVisible(banner));
}

TEST_F(LevelSelectTest, RemovingTheBannerWithoutAVideoDoesNothing) {
  LevelSelect* s = Open(AdsMode::None);
  // Called directly, since the button is not offered when no video is ready.
  s->DisableBanner();
  driver_->RunFrames(5);
  EXPECT_FALSE(zv::platform::AdSdk::Instance().rewardedVideoShowing());
  EXPECT_FALSE(s->disableBanner);
  // Nothing may be stored, or the banner would count as removed without a video having been
  // watched.
  EXPECT_FALSE(StoredSettings::HasKey(LevelSelect::kDisableBannerKey));
}

TEST_F(LevelSelectTest, TheFirstReportWaitsForAVideoThenOpensWithoutThePromptAfterRestarts) {
  LevelSelect* s = Open();
  ASSERT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
  s->ShowEndAdPanel();
  ASSERT_TRUE(Shown(s->endAdPanel));
  // The prompt is active at once but fades in, reaching full opacity within 0.4 seconds.
  EXPECT_FLOAT_EQ(s->endAdPanel->alpha(), 0.0f);
  driver_->Advance(0.4);
  EXPECT_FLOAT_EQ(s->endAdPanel->alpha(), 1.0f);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->endPanel));

  s->OpenEndPanel();
  EXPECT_TRUE(zv::platform::AdSdk::Instance().rewardedVideoShowing());
  ASSERT_TRUE(FramesUntil([&] { return Shown(GameManagerScreens::Of(gm())->endPanel); }));
  EXPECT_TRUE(s->isHide);
  EXPECT_FALSE(Shown(s->endAdPanel));
  // Stored once the video was watched; this is what lets the report open without the prompt after
  // the restart.
  EXPECT_EQ(StoredSettings::GetInt(LevelSelect::kEndAdKey), 1);

  // From here on s belongs to the scene before the restart, so the screen is fetched again through
  // select(), and the new scene gets its own dispatcher.
  gm()->RestartGame();
  driver_->RunFrames(1);
  AddDispatcher();
  select()->Show();
  driver_->RunFrames(1);
  select()->ShowEndAdPanel();
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->endPanel));
  EXPECT_FALSE(Shown(select()->endAdPanel));
  EXPECT_TRUE(select()->isHide);
}

TEST_F(LevelSelectTest, WithoutAVideoTheReportOpensAnywayAndStaysBehindThePrompt) {
  LevelSelect* s = Open(AdsMode::None);
  s->ShowEndAdPanel();
  ASSERT_TRUE(Shown(s->endAdPanel));
  s->OpenEndPanel();
  EXPECT_EQ(TakeTip(), "广告没准备要呀\n饿一顿也没什么的...没关系的...");
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->endPanel));
  EXPECT_TRUE(s->isHide);
  // No video was watched, so nothing is stored and a later request is not excused from the prompt.
  EXPECT_FALSE(StoredSettings::HasKey(LevelSelect::kEndAdKey));
}

TEST_F(LevelSelectTest, TheReleaseShowsNoBannerNoRemoveAdsButtonAndOpensTheReportAtOnce) {
  LevelSelect* s = OpenRelease();
  EXPECT_EQ(gm()->channel.channelId, "release");
  EXPECT_FALSE(ADManager::HasVideosToWatch());
  // Gives a banner time to appear, so that its absence means something.
  driver_->Advance(0.5);
  s->RefreshAdState();
  EXPECT_EQ(zv::platform::AdSdk::Instance().visibleBannerId(), "");
  EXPECT_FALSE(Active(s->disabneBannerButton.get()));
  s->ShowEndAdPanel();
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->endPanel)) << "no video stands before the report";
  EXPECT_FALSE(Shown(s->endAdPanel));
  EXPECT_FALSE(zv::platform::AdSdk::Instance().rewardedVideoShowing());
  EXPECT_TRUE(s->isHide);
  EXPECT_EQ(TakeTip(), "");
}

TEST_F(LevelSelectTest, TheMoreAppsStripSitsBesideTheReportUnderTheList) {
  LevelSelect* s = Open();
  zv::Node* strip = s->floatingAppRecommendPanel->node();
  zv::Node* report = s->reportButton.get();
  zv::Node* view = driver_->Find("Canvas/UIRoot/LevelSelect/Content/Scroll");
  ASSERT_TRUE(strip && report && view);
  driver_->RunFrames(1);
  EXPECT_FLOAT_EQ(report->size().x, LevelSelect::kReportWidth) << "alone: the wide button";
  strip->SetActive(true);  // as once the online list has an app to show
  driver_->RunFrames(1);
  // In these screen rectangles y grows upwards: the top edge is y plus height, and lying under the
  // list means a top edge no higher than the list's y.
  const zv::Rect stripBox = zv::FocusNavigator::ScreenRect(*strip);
  const zv::Rect reportBox = zv::FocusNavigator::ScreenRect(*report);
  const zv::Rect listBox = zv::FocusNavigator::ScreenRect(*view);
  EXPECT_LE(stripBox.y + stripBox.height, listBox.y) << "under the list, hiding no entry";
  // The report button has given up width: its right edge ends where the strip begins or before it.
  EXPECT_LE(reportBox.x + reportBox.width, stripBox.x) << "the report button makes room";
  EXPECT_GE(reportBox.x, listBox.x);
  EXPECT_LE(stripBox.x + stripBox.width, listBox.x + listBox.width);
  strip->SetActive(false);
  driver_->RunFrames(1);
  // With the strip gone the button returns to its full width and to the centre position.
  EXPECT_FLOAT_EQ(report->size().x, LevelSelect::kReportWidth);
  EXPECT_FLOAT_EQ(report->anchoredPosition().x, 0.0f);
}

TEST_F(LevelSelectTest, ThePromptCanBeDismissed) {
  LevelSelect* s = Open(AdsMode::None);
  s->ShowEndAdPanel();
  s->endAdPanel->node()->Find("Box/Cancel")->GetComponent<zv::Button>()->Click();
  EXPECT_FALSE(Shown(s->endAdPanel));
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->endPanel));
  // Cancelling leaves the selection in use; it was not hidden for a report that never opened.
  EXPECT_FALSE(s->isHide);
}

TEST_F(LevelSelectTest, ANewCatalogueIsFollowedOnTheNextShow) {
  LevelSelect* s = Open();
  level("色彩感知")->LevelEnd(true, 12);
  ASSERT_TRUE(entry("色彩感知")->isDone);
  // The old result is deleted before the new level system loads, so that it starts without
  // progress.
  SaveManager::DeleteFile("Level");
  gm()->levelSystem = std::make_shared<LevelSystem>();
  gm()->levelSystem->Init();
  // Show is where the entries are bound to the items of the new catalogue; until then they refer
  // to the old ones.
  s->Show();
  EXPECT_FALSE(entry("色彩感知")->isDone);
  EXPECT_EQ(entry("色彩感知")->levelItem.get(), level("色彩感知"));
  EXPECT_EQ(s->progressText->text(), ProgressLine(0, LevelCount()));
  // Shows that the screen listens to the new items as well, not just that it displays them.
  level("差异感知")->LevelEnd(true, 7);
  EXPECT_TRUE(entry("差异感知")->isDone);
  EXPECT_EQ(s->progressText->text(), ProgressLine(1, LevelCount() - 1));
}

}  // namespace

// A copy of the authored content with one more reaction test (and its score table), as a
// new level would add them.
class SixteenthLevelTest : public LevelSelectTest {
 protected:
  static constexpr const char* kName = "第十六项";
  void SetUp() override {
    LevelSelectTest::SetUp();
    // The changes below go to this copy, so the real content stays as it is for other tests.
    std::filesystem::copy(zv::AssetRoots::ContentDir(), content_.path(),
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path levels = content_ / "levels.json";
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(ReadFile(levels));
    // Appended at the end, so it comes last among the reaction levels. levelType 2 is the index of
    // that group, counted from 0.
    catalogue.push_back({{"levelName", kName},
                         {"preLevel", "反应3"},
                         {"unlockLevelScore", 40},
                         {"levelType", 2},
                         {"unlockTask", "反应"},
                         {"levelPrefabPath", "Assets/ABOriginal/Level/Sixteenth.prefab"}});
    std::ofstream(levels, std::ios::binary | std::ios::trunc) << catalogue.dump();
    // The leading line break makes the first new row start on a line of its own even if the file
    // does not end with one.
    std::ofstream(content_ / "score_tables.txt", std::ios::binary | std::ios::app)
        << "\n"
        << kName << "得分/10\t5\n"
        << kName << "得分/20\t5\n";
    // Comes last, once both files are written; a scene booted after this reads its content from
    // the copy.
    zv::AssetRoots::SetContentDir(content_.str());
  }
  void TearDown() override {
    // The content folder is a global setting, so it is given back before the next test reads its
    // levels.
    zv::AssetRoots::SetContentDir({});
    LevelSelectTest::TearDown();
  }
  // Reads the whole file unchanged, in binary mode; a file that cannot be opened gives an empty
  // string.
  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  zv::test::ScratchFolder content_{"content"};
};

TEST_F(SixteenthLevelTest, TheNewLevelIsInItsGroupInItsAttributeAndInTheShareText) {
  // The copied catalogue, the new level included.
  const std::vector<LevelConfig> copied =
      LevelSystem::ParseLevelData(ReadFile(content_ / "levels.json"));
  // The group size is taken from the copied file, not from the running game, so the game's own
  // grouping is checked against something independent.
  const std::size_t reactionLevels =
      LevelSystem::GroupByType(copied, kAbilityAttributes.size())[2].size();
  StorePassed({kName}, 20);
  LevelSelect* s = Open();
  // Equal counts show that the game really loaded the copy with the added level.
  ASSERT_EQ(LevelCount(), static_cast<int>(copied.size()));
  // The selection: last of the reaction group, passed, counted in the progress.
  LevelSelectItem* reaction = group(2);
  ASSERT_EQ(reaction->levelUIItems.size(), reactionLevels);
  LevelUIItem* e = reaction->levelUIItems.back().get();
  EXPECT_EQ(e->levelKey, kName);
  EXPECT_EQ(e->levelItem.get(), level(kName));
  EXPECT_TRUE(e->isDone);
  EXPECT_EQ(reaction->countText->text(), GroupCount(2, 1));
  EXPECT_EQ(s->progressText->text(), ProgressLine(1, LevelCount() - 1));

  // The report: the reaction attribute is the mean of its four levels, and the only one
  // tested.
  EndPanel* report = GameManagerScreens::Of(gm())->endPanel.get();
  report->Show();
  EXPECT_EQ(report->tested, (std::vector<bool>{false, false, true, false, false}));
  float expected = 0.0f;
  // Levels not yet played enter the mean with the percentage for a score of 0; only the new one
  // has its 20 points.
  for (const std::string& name : GroupLevelNames(2))
    expected += ScoreToRank::GetDisplayPercent(name, name == kName ? 20 : 0);
  // Divided by the size of the whole group, not by the number of levels played.
  expected /= static_cast<float>(reactionLevels);
  // Guards the comparison below: a mean of 0 would also match a report that had ignored the new
  // level.
  EXPECT_GT(expected, 0.0f);
  EXPECT_FLOAT_EQ(report->scores[2], expected);

  // The share text carries that attribute's line alone.
  const std::string text = report->GetText();
  EXPECT_NE(text.find(" 反应超越全球" + std::to_string(EndPanel::Percent(expected)) + "%\n"),
            std::string::npos)
      << text;
  for (const char* absent : {"感知超越", "智力超越", "精准超越", "速度超越"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}
