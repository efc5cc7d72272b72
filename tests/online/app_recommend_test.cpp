/*
 * Serves app documents and icons from a test server and checks which apps the strip and the list
 * show, in what order, when icons are fetched or reused, and how the strip slides. WithApps builds
 * the module from a list of apps, and WaitForIcons pumps until no download is running. Opening a
 * panel before an icon is stored leaves its app out, so the order of these calls decides what is
 * seen. Entries are read back from the node tree, and the final test goes through the public entry
 * points with a strip owned by a game screen.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "online/app_recommend/multi_app_recommend.h"
#include "online/app_recommend/multi_app_recommend_floating_panel.h"
#include "online/app_recommend/multi_app_recommend_list_panel.h"
#include "online/download_handler.h"
#include "online/feature_fixture.h"
#include "online/icon_decoder.h"
#include "online/utilities/auto_scroll_view_horizontal.h"
#include "platform/device/application.h"

namespace online_test {
namespace {

using OnlineConfigMng::LocalFileStorePath;
using OnlineConfigMng::APPRecommend::MultiAppRecommend_FloatingPanel;
using OnlineConfigMng::APPRecommend::MultiAppRecommend_ListPanel;
using zv::platform::FileSystem;

constexpr const char* kStrip = "MultiAppRecommend_FloatingPanel";
constexpr const char* kList = "MultiAppRecommend_ListPanel";

class AppRecommendTest : public FeatureFixture {
 protected:
  void SetUp() override {
    FeatureFixture::SetUp();
    server.Set("/a.png", ReadAsset("art/select/speed.png"));
    server.Set("/b.png", ReadAsset("art/select/finish.png"));
  }
  // The tests run as platform "test". The "Google" link differs by its suffix, so picking the
  // wrong platform would show in the opened link.
  Json Links(const std::string& link) { return Json{{"test", link}, {"Google", link + "/google"}}; }
  Json App(const std::string& package, const std::string& name, Json links,
           const std::string& icon = "/a.png") {
    // rfind with position 0 tests whether the icon begins with a slash. Such a path becomes a full
    // URL on the test server; anything else passes unchanged, which lets a test supply a file URL
    // or a relative path. The qualified name is needed because this method hides the free function
    // App.
    return online_test::App(package, name, icon.rfind("/", 0) == 0 ? server.Url(icon) : icon,
                            std::move(links));
  }
  OnlineConfigMng::OnlineConfigManager* WithApps(Json apps) {
    return Build({{OnlineConfigType::MultiAppRecommend, AppsDoc(std::move(apps))}});
  }
  void WaitForIcons() {
    // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(Pump([this] { return built->downloadHandler->inFlight() == 0; }));
  }
  // Relies on the layout of an entry: child 0 is the icon and child 1 the name. A path that isn't
  // found gives an empty list.
  std::vector<std::string> Names(const std::string& panelPath) const {
    std::vector<std::string> names;
    zv::Node* content = Find(panelPath);
    for (std::size_t i = 0; content && i < content->childCount(); ++i)
      names.push_back(content->child(i)->child(1)->GetComponent<zv::Text>()->text());
    return names;
  }
  static constexpr const char* kStripContent = "MultiAppRecommend_FloatingPanel/Scroll/Content";
  static constexpr const char* kListContent = "MultiAppRecommend_ListPanel/Card/Scroll/Content";
};

TEST_F(AppRecommendTest, OnlyOtherAppsWithALinkForThisPlatformAreListed) {
  const std::string own(zv::platform::Application::PackageIdentifier());
  // Only the first and last apps qualify. The others fail on one rule each: the running app's own
  // package, a link for another platform only, an empty link, and a link that isn't a web address.
  WithApps(Json{{"a", App("com.a", "甲", Links("https://a.example.com"))},
                {"self", App(own, "本游戏", Links("https://self.example.com"))},
                {"google", App("com.g", "谷歌版", Json{{"Google", "https://g.example.com"}})},
                {"empty", App("com.e", "空链接", Json{{"test", ""}})},
                {"script", App("com.s", "脚本", Json{{"test", "javascript:alert(1)"}})},
                {"b", App("com.b", "乙", Links("https://b.example.com"), "/b.png")}});
  WaitForIcons();
  // Every app's icon is fetched, listed or not.
  for (const char* name : {"甲", "本游戏", "谷歌版", "空链接", "脚本", "乙"})
    EXPECT_TRUE(FileSystem::IsFile(LocalFileStorePath::IconFilePath(name))) << name;
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  ASSERT_TRUE(Shown(kStrip));
  EXPECT_EQ(Names(kStripContent), (std::vector<std::string>{"甲", "乙"}));
  // The refused link is also reported, with its text in the message.
  EXPECT_TRUE(logs.ErrorContaining("javascript:alert(1)"));
  auto* strip = Find(kStrip)->GetComponent<MultiAppRecommend_FloatingPanel>();
  EXPECT_EQ(strip->autoScrollView->totalItemNum, 2);
  // Stored icons are decoded off the main thread and reach the shown entries.
  ASSERT_TRUE(Pump([] { return OnlineConfigMng::IconDecoder::Instance().pending() == 0; }));
  // The entry's data and its image on screen must hold the same sprite, so decoding has to update
  // both.
  EXPECT_NE(strip->appShowList[0].appIcon, nullptr);
  EXPECT_EQ(Find(kStripContent)->child(0)->child(0)->GetComponent<zv::Image>()->sprite(),
            strip->appShowList[0].appIcon);
  EXPECT_EQ(strip->appShowList[0].appIntro, "甲，好玩");
}

TEST_F(AppRecommendTest, TappingAnAppInTheStripOpensTheListWithItFirst) {
  WithApps(Json{{"a", App("com.a", "甲", Links("https://a.example.com"))},
                {"b", App("com.b", "乙", Links("https://b.example.com"))},
                {"c", App("com.c", "丙", Links("https://c.example.com"))}});
  WaitForIcons();
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  // Child 2 is the third app. It moves to the front of the list while the other two keep their
  // order, giving third, first, second.
  Find(kStripContent)->child(2)->GetComponent<zv::Button>()->Click();
  ASSERT_TRUE(Shown(kList));
  EXPECT_EQ(Names(kListContent), (std::vector<std::string>{"丙", "甲", "乙"}));
  Find(kListContent)->child(0)->GetComponent<zv::Button>()->Click();
  // Without a display the link is only logged, which lets the test see which address would be
  // opened. It has no suffix, so this platform's link was chosen.
  EXPECT_TRUE(logs.HasInfo("Headless: link not opened: https://c.example.com"));
  // Opened directly, the list is in document order.
  built->uiManager->CloseUIPanelByName(kList);
  built->appRecommend->OpenAppRecommend_ListPanel_OpenDirectly();
  EXPECT_EQ(Names(kListContent), (std::vector<std::string>{"甲", "乙", "丙"}));
}

TEST_F(AppRecommendTest, OnlyTheRunningAppMeansBothPanelsCloseAtOnce) {
  const std::string own(zv::platform::Application::PackageIdentifier());
  WithApps(Json{{"self", App(own, "本游戏", Links("https://self.example.com"))}});
  WaitForIcons();
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  built->appRecommend->OpenAppRecommend_ListPanel_OpenDirectly();
  // The strip's node exists although it isn't shown: the panel is loaded first and closes itself
  // when no app is left to list.
  EXPECT_NE(Find(kStrip), nullptr);
  EXPECT_FALSE(Shown(kStrip));
  EXPECT_FALSE(Shown(kList));
}

TEST_F(AppRecommendTest, IconsArrivingAfterTheFirstOpeningShowAtTheNext) {
  // The third value holds the answer back, so the first opening happens while the icon is still on
  // its way.
  server.Set("/a.png", DocServer::Answer{200, ReadAsset("art/select/speed.png"), 300});
  WithApps(Json{{"a", App("com.a", "甲", Links("https://a.example.com"))}});
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  EXPECT_FALSE(Shown(kStrip));
  WaitForIcons();
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  EXPECT_TRUE(Shown(kStrip));
  EXPECT_EQ(Names(kStripContent), std::vector<std::string>{"甲"});
  // One request: the panel's joined the one the start had made.
  EXPECT_EQ(server.CountOf("/a.png"), 1);
}

TEST_F(AppRecommendTest, AStoredIconThatNoLongerDecodesIsFetchedAgain) {
  // Written before the module is built, so the app starts with an icon file that exists but holds
  // no picture.
  FileSystem::WriteAtomic(LocalFileStorePath::IconFilePath("甲"), std::string("broken"));
  WithApps(Json{{"a", App("com.a", "甲", Links("https://a.example.com"))}});
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  auto* strip = Find(kStrip)->GetComponent<MultiAppRecommend_FloatingPanel>();
  // The fetch and the decoding finish in the background, so the test pumps until the icon arrives.
  // The size is checked first because appShowList[0] needs an entry.
  ASSERT_TRUE(
      Pump([&] { return strip->appShowList.size() == 1 && strip->appShowList[0].appIcon; }));
  EXPECT_EQ(server.CountOf("/a.png"), 1);
  // The fetched bytes also replace the broken file, so the next start finds a usable icon.
  EXPECT_EQ(FileSystem::ReadText(LocalFileStorePath::IconFilePath("甲")),
            ReadAsset("art/select/speed.png"));
}

TEST_F(AppRecommendTest, StoredIconsAreReusedEvenWhenTheDocumentChangesTheirUrl) {
  // Icon files are stored by app name, not by URL. This one holds a different picture from the one
  // the server offers, yet it is used and no request is made.
  FileSystem::WriteAtomic(LocalFileStorePath::IconFilePath("甲"),
                          ReadAsset("art/select/finish.png"));
  WithApps(Json{{"a", App("com.a", "甲", Links("https://a.example.com"))}});
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  EXPECT_TRUE(Shown(kStrip));
  WaitForIcons();
  EXPECT_EQ(server.CountOf("/a.png"), 0);
}

TEST_F(AppRecommendTest, IconUrlsThatAreNotWebUrlsAreNeverFetched) {
  // One icon has another scheme and the other is a relative path. Neither is stored, so both apps
  // lack an icon and the strip stays closed.
  WithApps(Json{{"a", App("com.a", "甲", Links("https://a.example.com"), "file:///etc/hostname")},
                {"b", App("com.b", "乙", Links("https://b.example.com"), "icons/community.png")}});
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  WaitForIcons();
  EXPECT_FALSE(Shown(kStrip));
  EXPECT_FALSE(FileSystem::Exists(LocalFileStorePath::IconFilePath("甲")));
  EXPECT_FALSE(FileSystem::Exists(LocalFileStorePath::IconFilePath("乙")));
  EXPECT_TRUE(logs.ErrorContaining("file:///etc/hostname"));
}

TEST_F(AppRecommendTest, TheStripSlidesOneEntryEveryFiveSecondsAndRotates) {
  WithApps(Json{{"a", App("com.a", "甲", Links("https://a.example.com"))},
                {"b", App("com.b", "乙", Links("https://b.example.com"))}});
  WaitForIcons();
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  auto* scroll = Find("MultiAppRecommend_FloatingPanel/Scroll")->GetComponent<zv::ScrollView>();
  auto* carousel = Find("MultiAppRecommend_FloatingPanel/Scroll")
                       ->GetComponent<OnlineConfigMng::Utilities::AutoScrollView_Horizontal>();
  EXPECT_FLOAT_EQ(OnlineConfigMng::Utilities::AutoScrollView_Horizontal::SlideTarget(2), 0.9976f);
  // The clock is checked on both sides of the 5 s mark: still at 4.9 s, sliding at 5.2 s and
  // finished at 5.7 s.
  driver->Advance(4.9);
  EXPECT_FALSE(carousel->sliding);
  EXPECT_EQ(Names(kStripContent), (std::vector<std::string>{"甲", "乙"}));
  driver->Advance(0.3);
  EXPECT_TRUE(carousel->sliding);
  EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.5f);
  driver->Advance(0.5);
  EXPECT_FALSE(carousel->sliding);
  // After the slide the first entry moves to the end and the position returns to 0, so the next
  // slide can start from the same place.
  EXPECT_EQ(Names(kStripContent), (std::vector<std::string>{"乙", "甲"}));
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST_F(AppRecommendTest, OneAppNeverSlides) {
  WithApps(Json{{"a", App("com.a", "甲", Links("https://a.example.com"))}});
  WaitForIcons();
  built->appRecommend->OpenAppRecommend_FloatingPanel();
  driver->Advance(12.0);
  EXPECT_FALSE(Find("MultiAppRecommend_FloatingPanel/Scroll")
                   ->GetComponent<OnlineConfigMng::Utilities::AutoScrollView_Horizontal>()
                   ->sliding);
}

TEST_F(AppRecommendTest, ThePanelManagerLoadsOncePerNameAndReportsUnknownNames) {
  WithApps(Json{{"a", App("com.a", "甲", Links("https://a.example.com"))}});
  WaitForIcons();
  built->uiManager->CloseUIPanelByName(kList);
  // Closing a panel that was never opened only logs an error; nothing is loaded for it.
  EXPECT_TRUE(logs.HasError("关闭了一个还没有打开的面板！面板名为：MultiAppRecommend_ListPanel"));
  int callbacks = 0;
  built->uiManager->ShowUIPanel("NoSuchPanel", [&](auto*) { ++callbacks; });
  EXPECT_TRUE(logs.HasError("无法加载NoSuchPanel面板，检查panelName的拼写！"));
  built->uiManager->ShowUIPanel(kList, [&](auto*) { ++callbacks; });
  zv::Node* first = Find(kList);
  built->uiManager->ShowUIPanel(kList, [&](auto*) { ++callbacks; });
  EXPECT_EQ(Find(kList), first);
  // The unknown name must not call back, while both calls for the list do, including the second,
  // which finds the panel already loaded: 0 + 1 + 1 = 2.
  EXPECT_EQ(callbacks, 2);
  // A single child shows that neither the failed name nor the repeated call left another panel on
  // the canvas.
  EXPECT_EQ(built->onlineConfigCanvas->node()->childCount(), 1u);
}

TEST_F(AppRecommendTest, AGameScreensStripIsShownWhereItIsUntilTheModuleAsksForItsOwn) {
  server.Set("/apps.json",
             AppsDoc(Json{{"a", App("com.a", "甲", Links("https://a.example.com"))}}));
  online->multiAppRecommendURL = server.Url("/apps.json");
  InitAndWait();
  // Pumps here directly because WaitForIcons looks at built, while this test's module comes from
  // InitAndWait.
  ASSERT_TRUE(Pump([this] { return manager()->downloadHandler->inFlight() == 0; }));
  zv::Node* screen = driver->scene().root()->CreateRectChild("Screen");
  auto* strip = MultiAppRecommend_FloatingPanel::CreateIn(screen);
  // A new strip starts hidden and appears only once the module opens it.
  EXPECT_FALSE(strip->node()->activeSelf());
  // Passing a strip shows that one under its present parent, with its entries filled in by the
  // module.
  EXPECT_TRUE(online->OpenAppRecommend_FloatingPanel(strip));
  EXPECT_TRUE(strip->node()->activeInHierarchy());
  EXPECT_EQ(strip->node()->parent(), screen);
  EXPECT_EQ(strip->appShowList.size(), 1u);
  online->CloseAppRecommend_FloatingPanel();
  EXPECT_FALSE(strip->node()->activeSelf());
  EXPECT_TRUE(online->OpenAppRecommend_FloatingPanel(nullptr));
  // With nullptr the module takes the same strip and moves it under its own canvas, so the game
  // screen no longer holds it as a child.
  EXPECT_EQ(strip->node()->parent(), manager()->onlineConfigCanvas->node());
  EXPECT_TRUE(online->OpenAppRecommend_ListPanel());
  EXPECT_TRUE(PanelShown(kList));
}

}  // namespace
}  // namespace online_test
