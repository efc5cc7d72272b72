/*
 * Boots the game's main scene on a headless driver, posts key and pointer events, and checks which
 * button holds the keyboard focus and which screen answers. The fixture builds the scene and
 * registers a level template made of the HUD alone. Its helpers bring up the level selection or a
 * running level, press a key, and read the focus from FocusNavigator. Tests act, let frames or
 * simulated seconds pass, then look. GameManager, EventSystem and FocusNavigator are reached
 * through shared instances, so the fixture's driver has to exist before the helpers run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_scene.h"
#include "core/core_test_env.h"
#include "core/game_manager.h"
#include "core/level_system.h"
#include "engine/animation/animation_player.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "hud_fixture.h"
#include "levels/color_matrix/level_object_color_matrix.h"
#include "levels/find_diamond/level_object_find_diamond.h"
#include "online/game_notice/show_game_notice_panel.h"
#include "online/version_update/check_version_update_panel.h"
#include "ui/ability_attributes.h"
#include "ui/common_game_ui.h"
#include "ui/end_panel.h"
#include "ui/game_manager_screens.h"
#include "ui/history_card.h"
#include "ui/level_select.h"
#include "ui/level_select_item.h"
#include "ui/level_teach.h"
#include "ui/level_ui_item.h"
#include "ui/text_dialogue.h"
#include "ui/title_panel.h"
#include "ui/ui_widgets.h"

namespace {

using zv::FocusNavigator;
using zv::Key;

// A null node counts as not shown, so EXPECT_FALSE(Shown(...)) also passes when a path or child
// was not found.
bool Shown(const zv::Node* n) {
  return n && n->activeInHierarchy();
}

// Reads the keys a level would, after the navigator had its turn.
class KeyProbe : public zv::Component {
 public:
  // Key-downs in the order they were noticed; nothing clears the list, so it covers the probe's
  // whole life.
  std::vector<Key> seen;

 protected:
  void Update() override {
    // Just these five keys are polled. An empty list therefore says nothing about Escape, Left,
    // Right or Down.
    for (Key k : {Key::Space, Key::Enter, Key::Up, Key::Tab, Key::A})
      if (zv::Input::GetKeyDown(k)) seen.push_back(k);
  }
};

// The game's scene past the logo, with a test level that has nothing but the HUD.
class KeyboardTest : public coretest::CoreTest {
 protected:
  // The name ties two steps together: SetUp registers the template under it and Play writes it
  // into the level's config.
  static constexpr const char* kPath = "Tests/KeyboardLevel.prefab";

  void SetUp() override {
    CoreTest::SetUp();
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    driver_->Advance(3.0);
    // The template has to be registered before Play enters a level whose config names this path.
    zv::Templates::Register(kPath, [] { return hudtest::BuildHudLevel(60.0f, 3); });
  }
  GameManager* gm() const { return GameManager::instance.get(); }

  // One frame runs with the key down and one after its release, so pressing the same key twice in
  // a row gives two separate key-downs. Shift is posted before the key and released after it, so
  // it is held for the whole frame in which the key goes down.
  void Press(Key key, bool shift = false) {
    auto& events = zv::EventSystem::Instance();
    if (shift) events.PostKey(Key::Shift, true);
    events.PostKey(key, true);
    driver_->RunFrames(1);
    events.PostKey(key, false);
    if (shift) events.PostKey(Key::Shift, false);
    driver_->RunFrames(1);
  }
  // Paths below the UI root of what the focus can reach, in its order.
  static std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (zv::Button* b : FocusNavigator::Focusables()) {
      std::string path = b->node()->Path();
      const std::string root = "Canvas/UIRoot/";
      // "Canvas/UIRoot/TitlePanel/NewGame" becomes "TitlePanel/NewGame". A path outside that root,
      // such as the level HUD's under "uiSpeace/", stays whole.
      if (path.starts_with(root)) path = path.substr(root.size());
      out.push_back(path);
    }
    return out;
  }
  // Gives the bare node name, or "" when nothing has the focus. Buttons of the same name on
  // different panels look alike here; Order tells them apart by path.
  std::string Focused() const {
    zv::Button* b = FocusNavigator::Instance().focused();
    return b ? b->node()->name() : "";
  }
  // Calls the panels directly instead of clicking through the title, then lets a second pass
  // before the test looks at the focus.
  LevelSelect* OpenSelect() {
    GameManagerScreens::Of(gm())->titlePanel->Close();
    GameManagerScreens::Of(gm())->levelSelect->Show();
    driver_->Advance(1.0);
    return GameManagerScreens::Of(gm())->levelSelect.get();
  }
  // Clicks the group's header, which toggles: while some group is open, the click folds that one
  // and opens nothing. An index outside the list makes at() throw.
  void Unfold(int group) {
    GameManagerScreens::Of(gm())
        ->levelSelect->items.at(static_cast<std::size_t>(group))
        ->button->Click();
    driver_->Advance(1.0);
  }
  // Enters the first level on the test template and runs until its countdown is over.
  hudtest::HudLevel* Play() {
    // Takes the first level of the catalogue and keeps it in item_, so a test can read its saved
    // result after the level has ended.
    item_ = gm()->levelSystem->levelDic.begin()->second;
    // Must come before EnterLevel, or the level would start on its own template instead of the
    // test one.
    item_->config.levelPrefabPath = kPath;
    GameManagerScreens::Of(gm())->titlePanel->Close();
    GameManagerScreens::Of(gm())->levelSelect->Show();
    gm()->EnterLevel(item_);
    // A time scale above zero marks the end of the countdown. After six seconds without it the
    // helper returns null, which the tests catch with ASSERT_NE.
    if (!driver_->RunUntil([&] { return gm()->currentLevel && driver_->timeScale() > 0.0; }, 6.0))
      return nullptr;
    // Null as well if the running level is not of the test type.
    return dynamic_cast<hudtest::HudLevel*>(gm()->currentLevel.get());
  }
  // Enters a level of the game on its own template and runs until it plays.
  template <typename Level>
  Level* PlayLevel(const std::string& levelName) {
    // An unknown name makes at() throw, so a renamed level stops the test here.
    item_ = gm()->levelSystem->levelDic.at(levelName);
    GameManagerScreens::Of(gm())->titlePanel->Close();
    GameManagerScreens::Of(gm())->levelSelect->Show();
    gm()->EnterLevel(item_);
    // Stricter than Play: the level's own start flag has to be set too, besides a running clock.
    // Gives null after six seconds.
    if (!driver_->RunUntil(
            [&] {
              return gm()->currentLevel && gm()->currentLevel->start && driver_->timeScale() > 0.0;
            },
            6.0))
      return nullptr;
    return dynamic_cast<Level*>(gm()->currentLevel.get());
  }
  // Null if the HUD has no such child, which Shown reads as hidden.
  zv::Node* LeaveCard(const hudtest::HudLevel* level) const {
    return CommonGameUI::Of(level)->node()->FindChild("LeaveCard");
  }

  // Owns the running scene. Assigning a new driver boots the game afresh, and node pointers taken
  // from the old scene must not be used after that.
  std::unique_ptr<zv::HeadlessDriver> driver_;
  // The level entered last through Play or PlayLevel; null until then.
  std::shared_ptr<LevelItem> item_;
};

// ---- focus order ----

TEST_F(KeyboardTest, TheTitleOffersItsButtonsTopToBottomAndTabShowsTheRingOnTheFirst) {
  ASSERT_TRUE(Shown(GameManagerScreens::Of(gm())->titlePanel->node()));
  EXPECT_EQ(Order(), (std::vector<std::string>{"TitlePanel/NewGame"}))
      << "继续 without progress cannot be clicked, so it cannot be focused";
  GameManagerScreens::Of(gm())->titlePanel->continueGame->SetInteractable(
      true);  // as with progress stored
  EXPECT_EQ(Order(), (std::vector<std::string>{"TitlePanel/NewGame", "TitlePanel/Continue"}));
  EXPECT_FALSE(FocusNavigator::Instance().ringShown()) << "no ring before a navigation key";
  Press(Key::Tab);
  EXPECT_TRUE(FocusNavigator::Instance().ringShown());
  EXPECT_EQ(Focused(), "NewGame");
  EXPECT_TRUE(Shown(driver_->Find("Canvas/FocusRing")));
  // The first Tab only showed the ring on NewGame; from now on each Tab moves it. With two buttons
  // the steps are Continue, NewGame by wrapping forward, then Continue by wrapping backward.
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "Continue");
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "NewGame") << "Tab wraps";
  Press(Key::Tab, true);
  EXPECT_EQ(Focused(), "Continue") << "Shift+Tab goes back, wrapping";
  // Arrow keys do not wrap: from Continue the first Up reaches NewGame and the second finds
  // nothing above it.
  Press(Key::Up);
  EXPECT_EQ(Focused(), "NewGame");
  Press(Key::Up);
  EXPECT_EQ(Focused(), "NewGame") << "nothing above: the focus stays";
}

TEST_F(KeyboardTest, TheRingHidesAtAPointerPressAndReturnsWhereItWas) {
  GameManagerScreens::Of(gm())->titlePanel->continueGame->SetInteractable(true);
  Press(Key::Tab);
  Press(Key::Tab);
  ASSERT_EQ(Focused(), "Continue");
  auto& events = zv::EventSystem::Instance();
  // Press and release get a frame each, so the scene meets them as two separate events.
  events.PostPointerDown(zv::EventSystem::kMousePointer, {5.0f, 5.0f});
  driver_->RunFrames(1);
  events.PostPointerUp(zv::EventSystem::kMousePointer, {5.0f, 5.0f});
  driver_->RunFrames(1);
  // The navigator's flag and the ring's node are checked apart, as one could change without the
  // other.
  EXPECT_FALSE(FocusNavigator::Instance().ringShown());
  EXPECT_FALSE(Shown(driver_->Find("Canvas/FocusRing")));
  // The focus outlives the hidden ring: this Tab brings the ring back on Continue, where a moving
  // Tab would have wrapped to NewGame.
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "Continue") << "the first key shows the focus before moving it";
  EXPECT_TRUE(FocusNavigator::Instance().ringShown());
}

TEST_F(KeyboardTest, TheLevelSelectionReadsDownTheListWithAnUnfoldedGroupsEntriesUnderIt) {
  OpenSelect();
  Unfold(0);
  const std::vector<std::string> order = Order();
  const std::string groups = "LevelSelect/Content/Scroll/Groups/";
  // Nine is the number of places read by index below: Close, the open group's header, its three
  // entries and the four other headers.
  ASSERT_GE(order.size(), 9u);
  EXPECT_EQ(order[0], "LevelSelect/Content/Top/Close");
  EXPECT_EQ(order[1], groups + "感知/Header");
  EXPECT_EQ(order[2], groups + "感知/Drawer/Levels/色彩感知");
  EXPECT_EQ(order[3], groups + "感知/Drawer/Levels/差异感知");
  EXPECT_EQ(order[4], groups + "感知/Drawer/Levels/动态视力");
  const std::vector<std::string> headers = {"智力", "反应", "精准", "速度"};
  for (std::size_t i = 0; i < headers.size(); ++i)
    EXPECT_EQ(order[5 + i], groups + headers[i] + "/Header") << "folded groups hide their entries";
  // Searched for instead of indexed, so the test does not fix what else stands between the last
  // header and the report button.
  EXPECT_NE(std::find(order.begin(), order.end(), "LevelSelect/Content/Bottom/Report"),
            order.end());
  // Group 1 is folded, so none of its entries may turn up at any place in the order, not just
  // among the first nine.
  for (const std::string& path : order)
    EXPECT_EQ(path.find("智力/Drawer"), std::string::npos) << path;
}

TEST_F(KeyboardTest, AFocusedEntryBelowTheListsEdgeScrollsIntoView) {
  OpenSelect();
  // A header click while a group is open only folds it, so the five clicks open 0, fold it, open
  // 2, fold it and open 4. The last group ends unfolded, which puts its last entry just above the
  // report button.
  for (int g = 0; g < 5; ++g) Unfold(g);
  Press(Key::Tab, true);  // from the end: the report button
  zv::Node* view = driver_->Find("Canvas/UIRoot/LevelSelect/Content/Scroll");
  ASSERT_NE(view, nullptr);
  Press(Key::Up);
  zv::Button* b = FocusNavigator::Instance().focused();
  ASSERT_NE(b, nullptr);
  // The expected entry is worked out from the catalogue, the last level of the last attribute, so
  // adding a level there needs no change here.
  const LevelSystem::Groups groups =
      GameManager::instance->levelSystem->GroupByType(kAbilityAttributes.size());
  ASSERT_FALSE(groups.back().empty());
  ASSERT_EQ(b->node()->name(), groups.back().back()->levelName)
      << "up from the report button: the last entry";
  // Gives the list time to scroll before the two rectangles are measured.
  driver_->RunFrames(2);
  const zv::Rect v = FocusNavigator::ScreenRect(*view);
  const zv::Rect r = FocusNavigator::ScreenRect(*b->node());
  // Both edges have to lie inside the view, so an entry cut off at the top or bottom fails.
  EXPECT_GE(r.y, v.y);
  EXPECT_LE(r.y + r.height, v.y + v.height);
}

TEST_F(KeyboardTest, TheTutorialOverTheSelectionTakesTheFocusAlone) {
  OpenSelect();
  GameManagerScreens::Of(gm())->levelTeach->Show(gm()->levelSystem->levelDic.begin()->second);
  driver_->Advance(1.0);
  // The comparison covers the complete order: although the selection is open too, none of its
  // buttons may be in it.
  EXPECT_EQ(Order(), (std::vector<std::string>{"LevelTeach/Card/Play", "LevelTeach/Back"}));
}

// ---- Enter and Space ----

TEST_F(KeyboardTest, EnterOrSpaceClickTheFocusedButtonOnlyOnceTheRingShows) {
  for (Key key : {Key::Enter, Key::Space}) {
    SCOPED_TRACE(static_cast<int>(key));
    // A click leaves the title, so each key starts on a newly booted scene.
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    driver_->Advance(3.0);
    // Tried for Space alone, because Enter without a ring does click: it presses the screen's
    // default button, as the next tests check.
    if (key == Key::Space) {
      Press(key);
      EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->titlePanel->node())) << "no ring, no click";
    }
    // The first navigation key shows the ring on the first button without moving it, so the key
    // after it clicks 新游戏.
    Press(Key::Down);
    Press(key);
    driver_->Advance(0.5);
    EXPECT_TRUE(GameManagerScreens::Of(gm())->textDialogue->isShowing) << "新游戏 was clicked";
  }
}

// ---- Enter without the ring: the screen's default button ----

TEST_F(KeyboardTest, EnterOnTheTitleStartsANewGameOrGoesOnWithTheSavedOne) {
  ASSERT_TRUE(Shown(GameManagerScreens::Of(gm())->titlePanel->node()));
  // The default follows the state of the Continue button: 新游戏 while it cannot be clicked, 继续 once
  // it can.
  EXPECT_EQ(FocusNavigator::DefaultButton(),
            GameManagerScreens::Of(gm())->titlePanel->newGame.get());
  GameManagerScreens::Of(gm())->titlePanel->continueGame->SetInteractable(
      true);  // as with progress stored
  EXPECT_EQ(FocusNavigator::DefaultButton(),
            GameManagerScreens::Of(gm())->titlePanel->continueGame.get());
  // Back to the state without progress, so that Enter reaches 新游戏.
  GameManagerScreens::Of(gm())->titlePanel->continueGame->SetInteractable(false);
  Press(Key::Enter);
  driver_->Advance(0.5);
  EXPECT_FALSE(FocusNavigator::Instance().ringShown());
  EXPECT_TRUE(GameManagerScreens::Of(gm())->textDialogue->isShowing) << "新游戏 was clicked";
}

TEST_F(KeyboardTest, EnterOnTheNewGameQuestionKeepsTheProgressAndItsYesIsNotThePrimaryColour) {
  // Opened by hand: without stored progress a click on 新游戏 would go straight to the dialogue and
  // not ask.
  GameManagerScreens::Of(gm())->titlePanel->confirm->SetActive(true);
  driver_->RunFrames(1);
  zv::Node* box = GameManagerScreens::Of(gm())->titlePanel->confirm->FindChild("Box");
  auto colour = [&](const char* name) {
    return box->FindChild(name)->GetComponent<zv::Image>()->color();
  };
  EXPECT_EQ(colour("Yes"), ui_widgets::kCalm) << "the destructive choice";
  EXPECT_EQ(colour("No"), ui_widgets::kAccent);
  Press(Key::Enter);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->titlePanel->confirm.get())) << "answered 取消";
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->titlePanel->node()));
  // The dialogue is what a new game opens, so its absence shows that none was started.
  EXPECT_FALSE(GameManagerScreens::Of(gm())->textDialogue->isShowing);
}

TEST_F(KeyboardTest, TheResultsButtonsTakeTheFocusOnlyOnceGrownAndEnterIsTheirOk) {
  hudtest::HudLevel* level = Play();
  ASSERT_NE(level, nullptr);
  CommonGameUI* ui = CommonGameUI::Of(level);
  // The handle turns false once the HUD's node is destroyed. The raw ui pointer cannot tell that
  // and must not be used after the last Enter.
  zv::Handle<zv::Node> hud(ui->node());
  ui->OnClickClose();
  ASSERT_TRUE(Shown(ui->showEndPanelTP->node()));
  driver_->RunFrames(2);
  EXPECT_TRUE(Order().empty()) << "确定 and 再来一次 have not grown yet";
  // With nothing to focus, even a navigation key brings up no ring.
  Press(Key::Tab);
  EXPECT_FALSE(FocusNavigator::Instance().ringShown());
  // The buttons become focusable some time after the panel appears, so this waits for both instead
  // of assuming a duration.
  ASSERT_TRUE(driver_->RunUntil([&] { return Order().size() == 2u; }, 5.0));
  driver_->Advance(CommonGameUI::kRevealSeconds + 0.1);
  Press(Key::Enter);
  driver_->RunFrames(2);
  EXPECT_FALSE(hud) << "Enter without Tab is the result's 确定";
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->levelSelect->node()));
}

// ---- Escape ----

TEST_F(KeyboardTest, EscapeOnTheTitleChangesNothingAndAnswersTheNewGameQuestionNo) {
  Press(Key::Escape);
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->titlePanel->node()));
  GameManagerScreens::Of(gm())->titlePanel->confirm->SetActive(true);
  Press(Key::Escape);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->titlePanel->confirm.get()));
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->titlePanel->node()));
}

TEST_F(KeyboardTest, EscapeLeavesTheDialogueAsItIsAndSpaceOrEnterMoveItOn) {
  GameManagerScreens::Of(gm())->titlePanel->Close();
  TextDialogue* d = GameManagerScreens::Of(gm())->textDialogue.get();
  d->Show("第一条");
  d->Show("第二条");
  // Waits until the first message is printed in full, so the keys below meet finished text.
  ASSERT_TRUE(driver_->RunUntil([&] { return d->isShowing && !d->isPrinting; }, 5.0));
  Press(Key::Escape);
  // The message on screen stays in the queue until it is moved on: two after Escape, one after
  // Space, none after Enter.
  EXPECT_EQ(d->messages.size(), 2u);
  Press(Key::Space);
  EXPECT_EQ(d->messages.size(), 1u);
  ASSERT_TRUE(driver_->RunUntil([&] { return !d->isPrinting; }, 5.0));
  Press(Key::Enter);
  EXPECT_TRUE(d->messages.empty());
}

TEST_F(KeyboardTest, EscapeClosesTheTutorialThenTheSelectionGoesBackToTheTitle) {
  OpenSelect();
  GameManagerScreens::Of(gm())->levelTeach->Show(gm()->levelSystem->levelDic.begin()->second);
  driver_->Advance(1.0);
  // Each Escape closes just the topmost screen, so it takes two to get from the tutorial to the
  // title.
  Press(Key::Escape);
  driver_->Advance(1.0);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->levelTeach->node()));
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->levelSelect->node()));
  Press(Key::Escape);
  driver_->Advance(1.0);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->levelSelect->node()));
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->titlePanel->node()));
}

TEST_F(KeyboardTest, TheHistoryCardTakesTheFocusAloneAndEscapeClosesItBackToTheSelection) {
  LevelSelect* select = OpenSelect();
  HistoryCard* card = select->historyCard.get();
  ASSERT_TRUE(card);
  const std::string levelName = gm()->levelSystem->levelDic.begin()->first;
  // Shown directly with two made-up runs, so no level has to be played first.
  card->Show(levelName, {RunRecord{levelName, 3, 40, "2026-12-24 10:00:00", 12.0},
                         RunRecord{levelName, 7, 70, "2026-12-25 10:00:00", 15.0}});
  driver_->Advance(1.0);
  ASSERT_TRUE(card->IsOpen());
  EXPECT_EQ(Order(), std::vector<std::string>{"HistoryCard/Box/Close"});
  Press(Key::Escape);
  driver_->Advance(1.0);
  EXPECT_FALSE(card->IsOpen());
  EXPECT_TRUE(Shown(select->node())) << "only the card closes";
  Press(Key::Escape);
  driver_->Advance(1.0);
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->titlePanel->node()));
}

TEST_F(KeyboardTest, EscapeOnTheReportGoesBackToTheTitle) {
  GameManagerScreens::Of(gm())->titlePanel->Close();
  GameManagerScreens::Of(gm())->endPanel->Show();
  driver_->Advance(0.5);
  ASSERT_TRUE(Shown(GameManagerScreens::Of(gm())->endPanel->node()));
  Press(Key::Escape);
  driver_->Advance(1.0);
  // gm() reads the instance anew at each call, so it is checked before its screens are looked up.
  ASSERT_TRUE(gm());
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm())->endPanel->node()));
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->titlePanel->node()));
}

TEST_F(KeyboardTest, EscapeClosesTheOnlinePanelsExceptARequiredUpdate) {
  zv::Node* canvas = driver_->Find("Canvas");
  // Built from its template and hung under the canvas by hand, so no online reply is needed to
  // show it.
  auto* notice =
      canvas->AddChild(OnlineConfigMng::GameNotice::ShowGameNoticePanel::BuildTemplate());
  notice->SetActive(true);
  driver_->RunFrames(1);
  Press(Key::Escape);
  EXPECT_FALSE(Shown(notice));

  // The same key is tried on an optional and on a required update; only the optional one may
  // close.
  for (const bool must : {false, true}) {
    auto* node =
        canvas->AddChild(OnlineConfigMng::VersionUpdate::CheckVersionUpdatePanel::BuildTemplate());
    auto* panel = node->GetComponent<OnlineConfigMng::VersionUpdate::CheckVersionUpdatePanel>();
    node->SetActive(true);
    panel->SetParams(must, "修复了一些问题");
    driver_->RunFrames(1);
    Press(Key::Escape);
    // The expected visibility equals the flag: false means closed by Escape, true means still
    // open.
    EXPECT_EQ(Shown(node), must) << must;
    node->SetActive(false);
  }
}

// ---- a running level ----

TEST_F(KeyboardTest, ARunningLevelKeepsItsKeysAndTheNavigatorShowsNoRing) {
  hudtest::HudLevel* level = Play();
  ASSERT_NE(level, nullptr);
  auto* probe = level->node()->AddComponent<KeyProbe>();
  for (Key k : {Key::Tab, Key::Up, Key::Space, Key::Enter}) Press(k);
  // The exact list proves that each press reached the level once and in order; a key reported in
  // two frames would appear twice.
  EXPECT_EQ(probe->seen, (std::vector<Key>{Key::Tab, Key::Up, Key::Space, Key::Enter}));
  EXPECT_FALSE(FocusNavigator::Instance().ringShown());
  EXPECT_FALSE(level->done);
}

TEST_F(KeyboardTest, EscapeInALevelAsksWithTimeStoppedAndEscapeAgainPlaysOn) {
  hudtest::HudLevel* level = Play();
  ASSERT_NE(level, nullptr);
  auto* probe = level->node()->AddComponent<KeyProbe>();
  Press(Key::Escape);
  ASSERT_TRUE(Shown(LeaveCard(level)));
  EXPECT_EQ(driver_->timeScale(), 0.0);
  EXPECT_EQ(Focused(), "Stay");
  EXPECT_TRUE(FocusNavigator::Instance().ringShown());
  Press(Key::A);  // a key the card has no use for does not reach the level behind it
  // The other choice, Leave, lies to the left, so Right finds nothing and the focus stays on Stay
  // for the Space that follows.
  Press(Key::Right);
  Press(Key::Space);  // the card's own key: the level does not see it
  // A and Space are both keys the probe watches, so an empty list shows that the card kept them
  // from the level.
  EXPECT_TRUE(probe->seen.empty());
  EXPECT_FALSE(Shown(LeaveCard(level))) << "Space on 继续 plays on";
  EXPECT_EQ(driver_->timeScale(), 1.0);
  // The first Escape opens the card again and the second closes it, with the clock back at full
  // speed.
  Press(Key::Escape);
  Press(Key::Escape);
  EXPECT_FALSE(Shown(LeaveCard(level)));
  EXPECT_EQ(driver_->timeScale(), 1.0);
  EXPECT_FALSE(level->done);
}

TEST_F(KeyboardTest, LeavingThroughTheCardEndsTheLevelLikeTheCloseButtonAndEscapeIsThenOk) {
  hudtest::HudLevel* level = Play();
  ASSERT_NE(level, nullptr);
  // Scored before leaving, so that the saved result can be told from an empty one.
  level->AddScore(5);
  CommonGameUI* ui = CommonGameUI::Of(level);
  zv::Handle<zv::Node> hud(ui->node());
  Press(Key::Escape);
  Press(Key::Left);
  ASSERT_EQ(Focused(), "Leave");
  Press(Key::Enter);
  EXPECT_TRUE(level->done);
  // Leaving through the card must finish the level once, not a second time when the result
  // appears.
  EXPECT_EQ(level->doneCalls, 1);
  EXPECT_EQ(item_->saveData.score, 5);
  EXPECT_TRUE(Shown(ui->showEndPanelTP->node()));
  // Built from the panel's own durations, so a longer tower animation stretches the wait with it.
  driver_->Advance(0.4 + ui->towerAnimTime + CommonGameUI::kRevealSeconds + 0.2);
  // The HUD is not under Canvas/UIRoot, so Order leaves these paths whole and they include the
  // level node's name.
  const std::string card = "uiSpeace/" + level->node()->name() + "/CommonGameUI/EndPanel/Card/";
  EXPECT_EQ(Order(), (std::vector<std::string>{card + "Retry", card + "OK"}));
  Press(Key::Escape);
  driver_->RunFrames(2);
  EXPECT_FALSE(hud) << "Escape on the result is its OK";
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm())->levelSelect->node()));
}

// ---- a level played by tapping its buttons ----

TEST_F(KeyboardTest, AButtonLevelIsPlayedWithTheRingMovingOverItsGridAndEnterPicking) {
  auto* level = PlayLevel<LevelObject_ColorMatrix>("色彩感知");
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->gridCount, 2);
  auto* probe = level->node()->AddComponent<KeyProbe>();
  Press(Key::Up);
  EXPECT_EQ(Focused(), "Tile0") << "the first key starts on the grid, not on the HUD";
  EXPECT_TRUE(FocusNavigator::Instance().ringShown());
  // In the two by two grid the tiles are numbered row by row, so the ring runs once around: 0, 1,
  // 3, 2 and back to 0.
  const std::vector<std::pair<Key, std::string>> moves = {
      {Key::Right, "Tile1"}, {Key::Down, "Tile3"}, {Key::Left, "Tile2"}, {Key::Up, "Tile0"}};
  for (const auto& [key, tile] : moves) {
    Press(key);
    EXPECT_EQ(Focused(), tile);
  }
  // Up is the one key among these that the probe watches; it was pressed twice and never recorded.
  EXPECT_TRUE(probe->seen.empty()) << "the navigator took the keys";

  // Sets which tile is the odd one. From Tile0, Right and Down lead to Tile3, so Enter picks it.
  level->resoult = 3;
  Press(Key::Right);
  Press(Key::Down);
  Press(Key::Enter);
  EXPECT_EQ(level->score, 1) << "Enter picked the odd tile";
  EXPECT_EQ(Focused(), "Tile3") << "the ring stays where it was on the new grid";
  const float time = level->time;
  // Set again for the new grid: the ring is still on Tile3, so making Tile0 the odd one turns
  // Space into a wrong pick.
  level->resoult = 0;
  Press(Key::Space);
  EXPECT_EQ(level->score, 1);
  // The frames run by Press also use up time, so the check asks for a loss of more than four
  // seconds instead of exactly five.
  EXPECT_LT(level->time, time - 4.0f) << "Space picked a wrong tile: five seconds off";

  Press(Key::Escape);
  EXPECT_TRUE(Shown(CommonGameUI::Of(level)->node()->FindChild("LeaveCard")))
      << "Escape still asks";
  EXPECT_EQ(Focused(), "Stay");
}

TEST_F(KeyboardTest, FindTheDiamondsCardsTakeTheFocusOnlyWhileTheyCanBePicked) {
  auto* level = PlayLevel<LevelObject_FindDiamond>("动态视力");
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->isShowing);
  // Counts the focusable cards by path; each comparison adds 0 or 1.
  const auto cards = [] {
    int n = 0;
    for (const std::string& path : Order()) n += path.find("/Cards/Card") != std::string::npos;
    return n;
  };
  EXPECT_EQ(cards(), 0) << "the board is being shown: no card can be picked";
  Press(Key::Down);
  EXPECT_EQ(Focused(), "") << "the arrows wait for the cards, not on the HUD's close button";
  // With nothing focused, Enter must not fall through to the HUD's close button and end the level.
  Press(Key::Enter);
  EXPECT_FALSE(level->done);
  ASSERT_TRUE(driver_->RunUntil([&] { return !level->isShowing; }, 20.0));
  driver_->RunFrames(1);
  EXPECT_EQ(cards(), 16);
  Press(Key::Down);
  EXPECT_EQ(Focused(), "Card0");

  FindDiamondObject* diamond = nullptr;
  // Takes the first card with a non-zero type, wherever it lies on the board.
  for (FindDiamondObject& card : level->objects)
    if (card.type && !diamond) diamond = &card;
  ASSERT_NE(diamond, nullptr);
  // Focuses the card directly, since its place, and so the arrow keys needed to reach it, is not
  // fixed by the test.
  FocusNavigator::Instance().Focus(diamond->button.get());
  Press(Key::Enter);
  EXPECT_EQ(level->score, 1);
  // Full life shows that the pick was counted as right, without any penalty.
  EXPECT_EQ(level->life, static_cast<float>(level->lifeMax));
}

}  // namespace
