/*
 * Pins down where the online module takes its documents from: which --online-root values are
 * accepted, which URLs a root turns into, and which file URLs and links pass the checks. The first
 * tests call the parsing and URL functions directly, without a scene. The later ones use the
 * online fixture with local files in place of the loopback server, and two of them start the
 * module to see a full start succeed and a refused one fail.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/asset_roots.h"
#include "engine/scene/templates.h"
#include "online/download_handler.h"
#include "online/game_notice/show_game_notice.h"
#include "online/online_config_sources.h"
#include "online/online_documents.h"
#include "online/online_fixture.h"
#include "online/online_panel_templates.h"
#include "platform/launch_options.h"
#include "platform/net/url.h"

namespace online_test {
namespace {

using OnlineConfigMng::OnlineConfigSources;

TEST(OnlineRootOption, TakesOffBundledOrAWebUrl) {
  using zv::platform::ParseLaunchOptions;
  // The two defaults differ on purpose of use: an empty command line gives "bundled", while
  // options built in code stay "off" until a root is set.
  EXPECT_EQ(ParseLaunchOptions({}).options.onlineRoot, "bundled");
  EXPECT_EQ(zv::platform::LaunchOptions{}.onlineRoot, "off");
  for (const char* good :
       {"off", "bundled", "http://127.0.0.1:8080", "https://cdn.example.com/z/"}) {
    auto r = ParseLaunchOptions({"--online-root", good});
    EXPECT_TRUE(r.ok()) << good;
    EXPECT_EQ(r.options.onlineRoot, good);
  }
  // The last value has an accepted scheme but no host, so checking the scheme alone wouldn't do.
  for (const char* bad :
       {"", "ftp://a.example.com", "file:///etc", "javascript:alert(1)", "http:"}) {
    auto r = ParseLaunchOptions({"--online-root", bad});
    EXPECT_FALSE(r.ok()) << bad;
    EXPECT_NE(r.error.find("--online-root"), std::string::npos);
  }
  EXPECT_NE(zv::platform::LaunchUsage("zorvane").find("--online-root"), std::string::npos);
}

TEST(OnlineSources, RootsGiveTheThreeDocumentUrls) {
  const auto off = OnlineConfigSources::ForRoot("off");
  EXPECT_TRUE(off.onlineVersionURL.empty() && off.multiAppRecommendURL.empty() &&
              off.gameNoticeURL.empty());
  // The root's trailing slash must not be doubled in the result. The end-to-end test passes its
  // root without one, so both forms have to work.
  const auto served = OnlineConfigSources::ForRoot("http://127.0.0.1:9000/docs/");
  EXPECT_EQ(served.onlineVersionURL, "http://127.0.0.1:9000/docs/online_version.json");
  EXPECT_EQ(served.multiAppRecommendURL, "http://127.0.0.1:9000/docs/multi_app_recommend.json");
  EXPECT_EQ(served.gameNoticeURL, "http://127.0.0.1:9000/docs/game_notice.json");
  const auto bundled = OnlineConfigSources::ForRoot("bundled");
  // What ForRoot builds must also pass IsBundledUrl, or the game's own documents would count as
  // foreign files.
  for (const std::string* url :
       {&bundled.onlineVersionURL, &bundled.multiAppRecommendURL, &bundled.gameNoticeURL}) {
    EXPECT_EQ(zv::platform::UrlScheme(*url), "file");
    EXPECT_TRUE(OnlineConfigSources::IsBundledUrl(*url)) << *url;
  }
}

TEST(OnlineSources, OnlyPlainFilesOfTheBundledFolderCountAsBundled) {
  const std::string root = OnlineConfigSources::BundledRootUrl();
  EXPECT_TRUE(OnlineConfigSources::IsBundledUrl(root + "game_notice.json"));
  EXPECT_TRUE(OnlineConfigSources::IsBundledUrl(root + "icons/community.png"));
  // In order: a step up, the same step percent-encoded, the folder itself, a file elsewhere, and a
  // sibling folder whose name merely starts like the root's. For the last, a root ending in
  // "docs/" becomes "docsx/a.json", which a comparison without the slash would let through.
  for (const std::string& url :
       {root + "../levels.json", root + "%2e%2e/levels.json", root,
        std::string("file:///etc/hostname"), root.substr(0, root.size() - 1) + "x/a.json"})
    EXPECT_FALSE(OnlineConfigSources::IsBundledUrl(url)) << url;
  // The path climbs one level above the root, so it gives an empty string even with the flag true.
  // The next two checks use one harmless path and differ in the flag alone.
  EXPECT_TRUE(
      OnlineConfigSources::ResolveDocumentUrl("icons/../../levels.json", true, "图标").empty());
  EXPECT_TRUE(OnlineConfigSources::ResolveDocumentUrl("icons/a.png", false, "图标").empty());
  EXPECT_EQ(OnlineConfigSources::ResolveDocumentUrl("icons/a.png", true, "图标"),
            root + "icons/a.png");
  // The scheme is compared without regard to case, and an accepted link comes back exactly as
  // written.
  EXPECT_EQ(OnlineConfigSources::CheckedLink("HTTPS://a.example.com", "链接"),
            "HTTPS://a.example.com");
  EXPECT_TRUE(OnlineConfigSources::CheckedLink("file:///etc/passwd", "链接").empty());
}

class BundledDocumentsTest : public OnlineFixture {};

TEST_F(BundledDocumentsTest, AFreshInstallShowsTheWelcomeNoticeAndItsOwnApps) {
  // The URLs must be set before InitAndWait, which calls Init.
  online->SetUrls(OnlineConfigSources::ForRoot("bundled"));
  InitAndWait();
  ASSERT_TRUE(online->initFinish);
  ASSERT_NE(manager(), nullptr);
  // Icons can still be on their way when initFinish is set. Waiting for them lets their errors
  // reach the log before the last check.
  ASSERT_TRUE(Pump([this] { return manager()->downloadHandler->inFlight() == 0; }));
  EXPECT_TRUE(online->OpenGameNoticePanel_AutoOpen());
  EXPECT_TRUE(PanelShown("ShowGameNoticePanel"));
  EXPECT_TRUE(online->OpenAppRecommend_ListPanel());
  EXPECT_TRUE(PanelShown("MultiAppRecommend_ListPanel"));
  EXPECT_EQ(online->CheckVersionUpdate(), -1);
  EXPECT_FALSE(logs.HasAnyError());
}

TEST_F(BundledDocumentsTest, EveryDocumentOfTheTableShipsWithTheGameParsesAndHasItsPanels) {
  using OnlineConfigMng::OnlineDocument;
  const auto bundled = OnlineConfigSources::ForRoot("bundled");
  // This test never calls Init, so the templates are registered here for the lookup below.
  OnlineConfigMng::RegisterPanelTemplates();
  // File names and setting keys share one set, so a key equal to another document's file name
  // fails as well as a plain duplicate.
  std::set<std::string> names;
  for (const OnlineDocument& document : OnlineConfigMng::OnlineDocuments()) {
    SCOPED_TRACE(document.fileName);
    EXPECT_TRUE(names.insert(document.fileName).second);
    EXPECT_TRUE(names.insert(document.settingKey).second);
    // content/online.json names each document by the file name a served root uses.
    EXPECT_EQ(bundled.*document.url, OnlineConfigSources::BundledRootUrl() + document.fileName);
    const auto text = zv::platform::FileSystem::ReadText(OnlineConfigSources::BundledFolder() +
                                                         "/" + document.fileName);
    // Must stop the test on failure, as the text is dereferenced next.
    ASSERT_TRUE(text);
    EXPECT_NO_THROW(document.parse(*text));
    EXPECT_FALSE(document.panels.empty());
    for (const auto& panel : document.panels)
      EXPECT_TRUE(zv::Templates::Has(std::string("Prefab/Panel/") + panel.name)) << panel.name;
  }
  EXPECT_FALSE(logs.HasAnyError());
}

TEST_F(BundledDocumentsTest, LocalFilesOutsideTheBundledFolderAreNeverRead) {
  online->gameNoticeURL = zv::platform::FileUrl(zv::AssetRoots::ContentDir() + "/levels.json");
  InitAndWait();
  // InitAndWait also returns when no request is pending, so initFinish has to be checked on its
  // own.
  EXPECT_FALSE(online->initFinish);
  EXPECT_TRUE(logs.ErrorEndingWith("\n 因网络问题，初始化失败！[矩阵]"));
}

}  // namespace
}  // namespace online_test
