/*
 * Boots the main scene on a headless driver and follows GameManager through its screens: logo,
 * title, opening dialogue, level selection, countdown, a level and back. Tests act by calling the
 * screens' click handlers and move time with Advance, RunFrames or RunUntil. Whatever the boot
 * should see, such as stored saves or bootStep listeners, has to be in place before Boot(). The
 * base fixture supplies a new data folder and clears the services' static state afterwards.
 */
#include "app/main_scene.h"
#include "core/score2_percent.h"
#include "core/score_to_rank.h"
#include "core_test_env.h"
#include "engine/assets/asset_store.h"
#include "engine/render/sprite.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "levels/coming_soon/level_object_coming_soon.h"
#include "online/interface_to_online_config_mng.h"
#include "platform/device/application.h"
#include "save/log_capture.h"
#include "services/multilang_manager.h"
#include "ui/countdown_ui.h"
#include "ui/end_panel.h"
#include "ui/game_manager_screens.h"
#include "ui/level_select.h"
#include "ui/level_teach.h"
#include "ui/text_dialogue.h"
#include "ui/title_panel.h"

namespace coretest {
namespace {

// A null node counts as inactive, so a check that something is hidden also passes when it does not
// exist.
bool Active(const zv::Node* n) {
  return n && n->activeInHierarchy();
}
template <typename T>
bool Shown(const zv::Handle<T>& screen) {
  // The handle is tested before it is followed, so a screen that is unset or gone reads as not
  // shown.
  return screen && Active(screen->node());
}

class GameManagerTest : public CoreTest {
 protected:
  // The boot steps have already run when this returns. The pointer is good until the game
  // restarts; after that, read GameManager::instance again.
  GameManager* Boot() {
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    return GameManager::instance.get();
  }
  // Destroyed with the fixture, which is after CoreTest::TearDown has reset the engine.
  std::unique_ptr<zv::HeadlessDriver> driver_;
};

TEST_F(GameManagerTest, BootRunsItsSixteenStepsInOrder) {
  // A snapshot per boot step, since only the final state can be inspected once Boot() returns.
  struct Seen {
    int step;
    bool instanceSet;
    bool titleShown;
    bool hasCatalogue;
  };
  std::vector<Seen> seen;
  // Added before Boot() so that step 1 is recorded too. CoreTest::TearDown clears the event, which
  // keeps this listener out of later tests.
  GameManager::bootStep.Add([&](int step) {
    GameManager* gm = GameManager::instance.get();
    // The first steps run without a manager, hence the null checks in front of each lookup.
    seen.push_back({step, gm != nullptr, gm && Shown(GameManagerScreens::Of(gm)->titlePanel),
                    gm && gm->levelSystem != nullptr});
  });
  GameManager* gm = Boot();
  ASSERT_NE(gm, nullptr);
  ASSERT_EQ(seen.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(seen[i].step, i + 1);
  // Entry i belongs to step i + 1, and the event is raised before the step does its work. So
  // seen[1], taken at step 2, has no instance yet, while seen[2] has one.
  EXPECT_FALSE(seen[1].instanceSet);  // step 2 sets it
  EXPECT_TRUE(seen[2].instanceSet);
  EXPECT_FALSE(seen[6].hasCatalogue);  // step 7 builds it
  EXPECT_TRUE(seen[7].hasCatalogue);
  // Step 3 hides the screens as authored; from then on the logo comes first.
  for (const Seen& s : seen) {
    if (s.step > 3) {
      EXPECT_FALSE(s.titleShown) << "step " << s.step;
    }
  }
  // Compared with a fresh parse of the same authored text, so adding a level does not break the
  // test.
  EXPECT_EQ(gm->levelSystem->levelDic.size(),
            LevelSystem::ParseLevelData(UsefulAssets::LoadAuthored().levelData->text).size());
  // The percentile curves are the ranking's own, read from the authored file.
  EXPECT_EQ(ScoreToRank::percentDic.size(), Score2Percent::LoadAuthored().size());
  // The data folder is new for this test, so the ID was made during the boot.
  EXPECT_FALSE(zv::platform::StoredSettings::GetString("PlayerID").empty());
  EXPECT_EQ(gm->settingData.language, "cn");
  EXPECT_TRUE(gm->interfaceToOnlineConfigMng->initFinish);
  EXPECT_EQ(gm->currentGameState, GameState::Null);
  EXPECT_EQ(zv::platform::Application::TargetFrameRate(), 60);
}

// An empty `stored` means no settings file exists before the boot.
struct SettingsCase {
  const char* name;
  std::optional<SettingData> stored;
};

class SettingsTest : public GameManagerTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsTest, BootReadsTheStoredSettingsAndWritesNoneOfItsOwn) {
  const SettingsCase& c = GetParam();
  if (c.stored) {
    SaveManager::Init();
    ASSERT_TRUE(c.stored->Save());
    // The settings must be written out before the boot reads them.
    SaveManager::Flush();
  }
  GameManager* gm = Boot();
  // With nothing stored, the boot should end up with a default-constructed SettingData.
  const SettingData expected = c.stored.value_or(SettingData{});
  EXPECT_EQ(gm->settingData.sound, expected.sound);
  EXPECT_EQ(gm->settingData.music, expected.music);
  EXPECT_EQ(gm->settingData.inputType, expected.inputType);
  EXPECT_EQ(gm->settingData.language, expected.language);
  // In the NothingStored case a boot that saved its defaults would create the file and fail here.
  EXPECT_EQ(SaveManager::HasFile("setting"), c.stored.has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsTest,
                         ::testing::Values(SettingsCase{"NothingStored", std::nullopt},
                                           SettingsCase{"Stored", SettingData{0.5, 0.25, 3, "cn"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, LogoStaysForItsTimeThenTheTitleShows) {
  GameManager* gm = Boot();
  EXPECT_TRUE(Active(gm->LogoUI.get()));
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm)->titlePanel));
  // The casts bring unrelated screen types to their common base so that one loop can check them.
  for (auto* screen : {static_cast<zv::Component*>(GameManagerScreens::Of(gm)->textDialogue.get()),
                       static_cast<zv::Component*>(GameManagerScreens::Of(gm)->levelSelect.get()),
                       static_cast<zv::Component*>(GameManagerScreens::Of(gm)->levelTeach.get()),
                       static_cast<zv::Component*>(GameManagerScreens::Of(gm)->coutDownUI.get()),
                       static_cast<zv::Component*>(GameManagerScreens::Of(gm)->endPanel.get())})
    EXPECT_FALSE(Active(screen->node())) << screen->node()->name();
  // The title is still hidden at 2.5 seconds and visible at 2.7, so the logo gives way somewhere
  // between.
  driver_->Advance(2.5);
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm)->titlePanel));
  driver_->Advance(0.2);
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm)->titlePanel));
  // This flag outlives the scene and lets the next boot skip the logo.
  EXPECT_TRUE(GameManager::isShowLogo);
  // Nothing is stored yet, so there is nothing to continue.
  EXPECT_FALSE(GameManagerScreens::Of(gm)->titlePanel->continueGame->interactable());
}

TEST_F(GameManagerTest, RestartSkipsTheLogoAndShowsTheTitleDuringBoot) {
  Boot();
  // Long enough for the logo to finish, which the restart below depends on.
  driver_->Advance(3.0);
  std::vector<std::pair<int, bool>> titleAtStep;
  // Added after the first boot, so the sixteen entries come from the restart alone.
  GameManager::bootStep.Add([&](int step) {
    GameManager* gm = GameManager::instance.get();
    titleAtStep.emplace_back(step, gm && Shown(GameManagerScreens::Of(gm)->titlePanel));
  });
  GameManager::instance->RestartGame();
  driver_->RunFrames(1);
  // The restart boots a new scene, so the manager is looked up again.
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  ASSERT_EQ(titleAtStep.size(), 16u);
  // Index 13 is step 14, recorded before its work is done; the title is therefore first seen at
  // index 14.
  EXPECT_FALSE(titleAtStep[13].second);  // step 14 shows it
  EXPECT_TRUE(titleAtStep[14].second);   // before the score tables are read
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm)->titlePanel));
  EXPECT_FALSE(Active(gm->LogoUI.get()));
}

struct OpeningCase {
  const char* name;
  const char* storedA;  // the stored entry of the first level, or nullptr
  bool dialogue;
};

class OpeningTest : public GameManagerTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, TotalScoreZeroShowsTheEightMessagesElseTheLevelSelection) {
  const OpeningCase& c = GetParam();
  if (c.storedA) {
    SaveManager::Init();
    // A separate catalogue, used just to learn the first level's key, so the test names no level
    // itself.
    LevelSystem authored;
    authored.Init(UsefulAssets::LoadAuthored().levelData->text);
    SaveManager::Save("Level", authored.levelDic.begin()->first, SaveManager::JsonData(c.storedA));
    SaveManager::Flush();
  }
  GameManager* gm = Boot();
  driver_->Advance(3.0);
  // A stored entry counts as save data even when its score is 0, so this flag alone does not
  // decide which screen comes next.
  EXPECT_EQ(GameManagerScreens::Of(gm)->titlePanel->haveSaveData, c.storedA != nullptr);
  GameManagerScreens::Of(gm)->titlePanel->OnClickCntinue();
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm)->titlePanel));
  if (!c.dialogue) {
    EXPECT_TRUE(Shown(GameManagerScreens::Of(gm)->levelSelect));
    EXPECT_FALSE(Shown(GameManagerScreens::Of(gm)->textDialogue));
    return;
  }
  ASSERT_EQ(GameManagerScreens::Of(gm)->textDialogue->messages.size(), 8u);
  // The keys count from 1: messages[0] is startGameMsg1 and messages[7] is startGameMsg8.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(GameManagerScreens::Of(gm)->textDialogue->messages[i],
              MutilangManager::GetMuti("startGameMsg" + std::to_string(i + 1)));
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm)->levelSelect));
  // Each message prints out and waits for its tap; the box then closes on its animation.
  auto tapOn = [&] {
    // Taps only once the message has printed out, giving it at most ten seconds.
    driver_->RunUntil([&] { return !GameManagerScreens::Of(gm)->textDialogue->isPrinting; }, 10.0);
    GameManagerScreens::Of(gm)->textDialogue->OnClick();
  };
  // Seven taps bring up the eighth message, so the selection must still be hidden; the eighth tap
  // closes the box.
  for (int i = 0; i < 7; ++i) tapOn();
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm)->levelSelect));
  tapOn();
  driver_->Advance(1.0);
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm)->levelSelect));
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm)->textDialogue));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningTest,
    ::testing::Values(
        OpeningCase{"FirstStart", nullptr, true},
        OpeningCase{"AllScoresZero", R"({"score":0,"isPass":true,"playCount":2})", true},
        OpeningCase{"SomeScore", R"({"score":12,"isPass":true,"playCount":1})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, NewGameErasesProgressAndOpensWithTheDialogue) {
  GameManager* gm = Boot();
  driver_->Advance(3.0);
  auto first = gm->levelSystem->levelDic.begin()->second;
  // Gives the new game some progress to erase.
  first->LevelEnd(true, 30);
  // The title first appeared before this score existed, so it is shown again to pick up the save
  // data.
  GameManagerScreens::Of(gm)->titlePanel->Show();
  ASSERT_TRUE(GameManagerScreens::Of(gm)->titlePanel->haveSaveData);
  GameManagerScreens::Of(gm)->titlePanel->OnClickNew();
  EXPECT_TRUE(Active(GameManagerScreens::Of(gm)->titlePanel->confirm.get()));
  // OnClickNew merely opened the confirmation; this call is what erases the progress.
  GameManagerScreens::Of(gm)->titlePanel->NewGame();
  EXPECT_FALSE(SaveManager::HasFile("Level"));
  EXPECT_EQ(gm->levelSystem->totleLevelScore, 0);
  // The catalogue holds a new entry, not the old one with its score cleared.
  EXPECT_NE(gm->levelSystem->levelDic.begin()->second, first);
  EXPECT_EQ(GameManagerScreens::Of(gm)->textDialogue->messages.size(), 8u);
  GameManagerScreens::Of(gm)->textDialogue->OnClickSkip();
  driver_->Advance(1.0);
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm)->levelSelect));
}

TEST_F(GameManagerTest, ChangeGameStateRaisesOnlyOnAChange) {
  GameManager* gm = Boot();
  int raised = 0;
  gm->OnGameStateChange.Add([&] { ++raised; });
  // Capturing starts after the boot, so its log output is not counted.
  LogCapture log;
  gm->ChangeGameState(GameState::Gaming);
  // The state is already Gaming, so `raised` stays at 1.
  gm->ChangeGameState(GameState::Gaming);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(log.Count(), 2u);
  EXPECT_TRUE(log.HasInfo("Gaming"));
  EXPECT_EQ(gm->currentGameState, GameState::Gaming);
  EXPECT_EQ(driver_->timeScale(), 1.0);
  gm->ChangeGameState(GameState::Pause);
  EXPECT_EQ(raised, 2);
  // Pausing stops scaled time, where Gaming left it running at 1.
  EXPECT_EQ(driver_->timeScale(), 0.0);
}

TEST_F(GameManagerTest, EnteringALevelCountsDownThenHandsOverAndLeavingReturns) {
  GameManager* gm = Boot();
  driver_->Advance(3.0);
  GameManagerScreens::Of(gm)->levelSelect->Show();
  auto item = gm->levelSystem->levelDic.begin()->second;
  // Points the level at a template registered here, so the test does not depend on what the
  // catalogue's first level contains.
  item->config.levelPrefabPath = "Tests/ComingSoon.prefab";
  zv::Templates::Register(item->config.levelPrefabPath, &LevelObject_ComingSoon::BuildTemplate);
  gm->EnterLevel(item);
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm)->coutDownUI));
  // Scaled time stands still during the countdown, yet Advance still moves it along: the countdown
  // runs on unscaled time.
  EXPECT_EQ(driver_->timeScale(), 0.0);
  driver_->Advance(2.9);
  EXPECT_FALSE(gm->currentLevel);
  // No level exists at 2.9 seconds; it has to appear within one more.
  ASSERT_TRUE(driver_->RunUntil([&] { return static_cast<bool>(gm->currentLevel); }, 1.0));
  EXPECT_FALSE(Shown(GameManagerScreens::Of(gm)->coutDownUI));
  EXPECT_EQ(driver_->timeScale(), 1.0);
  EXPECT_EQ(gm->currentLevel->node()->parent(), gm->uiSpeace.get());
  EXPECT_EQ(gm->currentLevel->levelItem, item);
  EXPECT_FALSE(Active(GameManagerScreens::Of(gm)->levelSelect->node()));
  auto* soon = dynamic_cast<LevelObject_ComingSoon*>(gm->currentLevel.get());
  ASSERT_NE(soon, nullptr);
  EXPECT_EQ(soon->messageText->text(), MutilangManager::GetMuti("这项测试即将上线，敬请期待！"));
  soon->OnClickBack();
  // The level's handle is checked after a frame, which gives the level time to go away.
  driver_->RunFrames(1);
  EXPECT_FALSE(gm->currentLevel);
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm)->levelSelect));
  // Leaving by the back button does not count as a play.
  EXPECT_EQ(item->saveData.playCount, 0);
}

TEST_F(GameManagerTest, LeavingALevelLetsGoOfTheFilesOnlyItHeld) {
  GameManager* gm = Boot();
  driver_->Advance(3.0);
  // A picture only the level held, and one a screen still shows.
  std::weak_ptr<zv::Sprite> levelOnly = zv::AssetStore::Load<zv::Sprite>("art/find_diamond/bomb");
  auto shown = zv::AssetStore::Load<zv::Sprite>("art/screens/logo");
  // The weak pointer owns nothing, so the store is what keeps the picture alive here. Had it
  // already expired, the check after ExitLevel would prove nothing.
  ASSERT_FALSE(levelOnly.expired());
  // No level was entered, and the release is expected all the same.
  gm->ExitLevel();
  EXPECT_TRUE(levelOnly.expired());
  // The one still held is shared with the next caller, not decoded again.
  const auto decoded = zv::AssetStore::decodedFiles();
  EXPECT_EQ(zv::AssetStore::Load<zv::Sprite>("art/screens/logo"), shown);
  EXPECT_EQ(zv::AssetStore::decodedFiles(), decoded);
}

TEST_F(GameManagerTest, EnteringAgainEndsTheLiveLevelBeforeTheCountdown) {
  GameManager* gm = Boot();
  driver_->Advance(3.0);
  GameManagerScreens::Of(gm)->levelSelect->Show();
  auto item = gm->levelSystem->levelDic.begin()->second;
  item->config.levelPrefabPath = "Tests/ComingSoon.prefab";
  zv::Templates::Register(item->config.levelPrefabPath, &LevelObject_ComingSoon::BuildTemplate);
  gm->EnterLevel(item);
  ASSERT_TRUE(driver_->RunUntil([&] { return static_cast<bool>(gm->currentLevel); }, 4.0));
  // Keeps a handle to the first level to see whether it ends when the same item is entered again.
  zv::Handle<LevelObject> first = gm->currentLevel;
  gm->EnterLevel(item);
  driver_->RunFrames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(Shown(GameManagerScreens::Of(gm)->coutDownUI));
  EXPECT_EQ(driver_->timeScale(), 0.0);
  ASSERT_TRUE(driver_->RunUntil([&] { return static_cast<bool>(gm->currentLevel); }, 4.0));
  // A first level left behind would show up as a second child.
  EXPECT_EQ(gm->uiSpeace->children().size(), 1u);
  EXPECT_EQ(item->saveData.playCount, 0);
}

TEST_F(GameManagerTest, ALevelWhoseTemplateCannotStartLeadsBackToTheSelection) {
  GameManager* gm = Boot();
  driver_->Advance(3.0);
  zv::Templates::Register("Tests/NoLevelObject.prefab",
                          [] { return zv::Node::CreateRect("Empty"); });
  // Two ways to fail: a path with no template, and a template whose node carries no LevelObject.
  for (const char* path : {"Tests/Nowhere.prefab", "Tests/NoLevelObject.prefab"}) {
    GameManagerScreens::Of(gm)->levelSelect->Show();
    // Showing and then hiding sets up the state that the isHide check below expects to be undone.
    GameManagerScreens::Of(gm)->levelSelect->Hide();
    auto item = gm->levelSystem->levelDic.begin()->second;
    item->config.levelPrefabPath = path;
    gm->EnterLevel(item);
    // Outlasts the countdown, after which the level would have been created.
    driver_->Advance(3.2);
    EXPECT_FALSE(gm->currentLevel) << path;
    EXPECT_TRUE(Shown(GameManagerScreens::Of(gm)->levelSelect)) << path;
    EXPECT_FALSE(GameManagerScreens::Of(gm)->levelSelect->isHide) << path;
    // A failed start must also let time run again, or the selection would appear in a frozen game.
    EXPECT_EQ(driver_->timeScale(), 1.0) << path;
  }
}

TEST_F(GameManagerTest, EveryCatalogueLevelHasATemplate) {
  GameManager* gm = Boot();
  // Checks that a template is registered for the path without building the level; a failure prints
  // the level's name.
  for (auto& [name, item] : gm->levelSystem->levelDic)
    EXPECT_TRUE(zv::Templates::Has(item->config.levelPrefabPath)) << name;
}

}  // namespace
}  // namespace coretest
