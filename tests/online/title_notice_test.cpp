#include <gtest/gtest.h>

#include "app/scene_bootstrap.h"
#include "core/game_manager.h"
#include "online/online_fixture.h"
#include "platform/ads/ad_sdk.h"
#include "platform/launch_options.h"
#include "save/save_manager.h"
#include "sdk/ad_manager.h"
#include "sdk/app_logger.h"
#include "sdk/statistical_sdk_manager.h"
#include "ui/game_manager_screens.h"
#include "ui/level_select.h"

// The game's own scene with the documents from a loopback server: the title opens the
// notices by itself once, and the level selection hands its strip to the module.
namespace online_test {
namespace {

class TitleNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFolder();
    zv::platform::StoredSettings::DeleteAll();
    std::filesystem::remove_all(OnlineConfigMng::LocalFileStorePath::OnlineConfigRootPath());
    server.Set("/docs/game_notice.json", NoticesDoc(Json{{"hello", Notice("服务器公告")}}));
    server.Set("/docs/multi_app_recommend.json",
               AppsDoc(Json{{"a", App("com.a", "甲应用", server.Url("/a.png"),
                                      Json{{"test", "https://a.example.com/store"}})}}));
    server.Set("/docs/online_version.json", VersionDoc("1.0.0", "1.0.0"));
    server.Set("/a.png", ReadAsset("art/screens/guide.png"));
    zv::platform::LaunchOptions options;
    options.headless = true;
    options.mute = true;
    options.onlineRoot = server.Root() + "/docs";
    options.channel = "test";  // the channel the served documents name
    zv::platform::LaunchOptions::SetCurrent(options);
    zv::app::RegisterBuiltInScenes();
  }
  void TearDown() override {
    driver.reset();
    zv::Engine::Instance().Reset();
    SaveManager::Flush();
    zv::platform::AdSdk::Instance().Shutdown();
    ADManager::Reset();
    StatisticalSdkManager::Reset();
    AppLogger::Shutdown();
    OnlineConfigMng::OnlineConfigManager::instance.reset();
    zv::platform::LaunchOptions::SetCurrent({});
    zv::platform::StoredSettings::DeleteAll();
  }
  // A start of the game, logo first.
  void Boot() {
    driver.reset();
    GameManager::isShowLogo = false;
    driver = std::make_unique<zv::HeadlessDriver>(
        [](zv::Scene& scene) { ASSERT_TRUE(zv::app::SceneBootstrap::Build("main", scene)); });
  }
  // Frames at about the pace of a real screen, so that the wall clock keeps up with the
  // logo's seconds of game time, until the condition holds.
  bool Play(const std::function<bool()>& condition, double seconds) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      driver->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return true;
  }
  bool Active(const char* path) const { return driver->IsActive(path); }

  LogLines logs;
  DocServer server;
  std::unique_ptr<zv::HeadlessDriver> driver;
};

TEST_F(TitleNoticeTest, TheTitleOpensTheNoticesOnceAndTheSelectionShowsTheStrip) {
  Boot();
  ASSERT_TRUE(Play([this] { return Active("Canvas/UIRoot/TitlePanel"); }, 10.0));
  ASSERT_TRUE(Play([this] { return Active("OnlineConfigCanvas/ShowGameNoticePanel"); }, 2.0));
  EXPECT_TRUE(logs.HasInfo("网络配置下载成功[游戏公告]"));
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  // The level selection's strip shows the app once its icon is stored.
  ASSERT_TRUE(Play(
      [] {
        return zv::platform::FileSystem::IsFile(
            OnlineConfigMng::LocalFileStorePath::IconFilePath("甲应用"));
      },
      5.0));
  ASSERT_TRUE(GameManagerScreens::Of(gm)->levelSelect);
  GameManagerScreens::Of(gm)->levelSelect->Show();
  ASSERT_TRUE(Play(
      [this] {
        return Active("Canvas/UIRoot/LevelSelect/Content/Bottom/MultiAppRecommend_FloatingPanel");
      },
      5.0));
  EXPECT_TRUE(gm->interfaceToOnlineConfigMng->OpenAppRecommend_ListPanel());
  EXPECT_TRUE(Active("OnlineConfigCanvas/MultiAppRecommend_ListPanel"));

  // The next start: the notice was seen, so the title stays free.
  Boot();
  ASSERT_TRUE(Play([this] { return Active("Canvas/UIRoot/TitlePanel"); }, 10.0));
  ASSERT_TRUE(Play(
      [this] {
        return GameManager::instance && GameManager::instance->interfaceToOnlineConfigMng &&
               GameManager::instance->interfaceToOnlineConfigMng->initFinish;
      },
      3.0));
  Play([] { return false; }, 0.2);
  EXPECT_FALSE(Active("OnlineConfigCanvas/ShowGameNoticePanel"));
}

}  // namespace
}  // namespace online_test
