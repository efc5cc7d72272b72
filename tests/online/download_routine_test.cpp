/*
 * Checks how the online module fetches its version, apps and notices documents in turn, skips an
 * address that is not set and gives up at the first failure. Tests serve good or broken answers,
 * set the addresses, start the module and run frames until it settles. The result is read from
 * initFinish, the manager, the server's request record and the log.
 */
#include <gtest/gtest.h>

#include "online/app_recommend/multi_app_recommend.h"
#include "online/game_notice/show_game_notice.h"
#include "online/online_fixture.h"
#include "online/version_update/check_version_update.h"

namespace online_test {
namespace {

class DownloadRoutineTest : public OnlineFixture {
 protected:
  // Serves three valid documents, with no apps and no notices in them. A test that wants a bad one
  // calls Set again afterwards, which replaces the answer.
  void ServeAll() {
    server.Set("/version.json", VersionDoc("1.0.0", "1.0.0"));
    server.Set("/apps.json", AppsDoc(Json::object()));
    server.Set("/notices.json", NoticesDoc(Json::object()));
  }
  // Kept apart from ServeAll so that a test can offer every document and ask for just some. The
  // addresses must be in place before the module starts.
  void UseAll() {
    online->onlineVersionURL = server.Url("/version.json");
    online->multiAppRecommendURL = server.Url("/apps.json");
    online->gameNoticeURL = server.Url("/notices.json");
  }
};

TEST_F(DownloadRoutineTest, AllThreeDocumentsOneAfterAnotherBuildTheManager) {
  ServeAll();
  UseAll();
  int finished = 0;
  // Added before the start, as the single call comes during the downloads' end and would otherwise
  // be missed.
  online->OnDownloadOnlineConfigFinish.Add([&] { ++finished; });
  InitAndWait();
  ASSERT_TRUE(online->initFinish);
  EXPECT_EQ(finished, 1);
  // The record keeps the order of arrival, so this one comparison proves the sequence and that
  // nothing was fetched twice.
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{"/version.json", "/apps.json", "/notices.json"}));
  ASSERT_NE(manager(), nullptr);
  EXPECT_EQ(OnlineConfigMng::OnlineConfigManager::instance.get(), manager());
  EXPECT_NE(manager()->checkVer, nullptr);
  EXPECT_NE(manager()->appRecommend, nullptr);
  EXPECT_NE(manager()->gameNotice, nullptr);
  EXPECT_EQ(manager()->OnlineConfigDict().size(), 3u);
  EXPECT_EQ(manager()->LocalPlatformId(), "test");
  EXPECT_EQ(manager()->LocalLanguageId(), "cn");
  ASSERT_TRUE(manager()->onlineConfigCanvas);
  EXPECT_GT(manager()->onlineConfigCanvas->sortingOrder(), 0);
  for (const char* line :
       {"网络配置下载成功[线上版本]", "网络配置下载成功[多应用引流]", "网络配置下载成功[游戏公告]"})
    EXPECT_TRUE(logs.HasInfo(line)) << line;
  // The icon folder exists even though the apps document lists no app.
  EXPECT_TRUE(std::filesystem::is_directory(OnlineConfigMng::LocalFileStorePath::IconDirectory()));
}

// A feature whose address is not set stays null in the manager, and its entry points answer with
// an error naming the missing address.
TEST_F(DownloadRoutineTest, OnlyTheNoticeUrlAsksForOneDocument) {
  ServeAll();
  online->gameNoticeURL = server.Url("/notices.json");
  InitAndWait();
  ASSERT_TRUE(online->initFinish);
  EXPECT_EQ(server.requests(), std::vector<std::string>{"/notices.json"});
  ASSERT_NE(manager(), nullptr);
  EXPECT_EQ(manager()->checkVer, nullptr);
  EXPECT_EQ(manager()->appRecommend, nullptr);
  EXPECT_EQ(manager()->OnlineConfigDict().count(OnlineConfigType::GameNotice), 1u);
  // A ready module without the version feature gives 999 and logs an error; a module that is not
  // ready gives -999.
  EXPECT_EQ(online->CheckVersionUpdate(), 999);
  EXPECT_TRUE(logs.HasError("没有配置线上版本URL！！"));
  EXPECT_FALSE(online->OpenAppRecommend_ListPanel());
  EXPECT_TRUE(logs.HasError("没有配置多应用引流URL！！"));
}

// Calls Init directly and runs no frames, so that initFinish must be set within the call itself.
TEST_F(DownloadRoutineTest, NoUrlAtAllIsReadyAtOnceWithoutAManager) {
  online->Init("test", "cn");
  EXPECT_TRUE(online->initFinish);
  EXPECT_EQ(manager(), nullptr);
  EXPECT_FALSE(online->OpenGameNoticePanel_AutoOpen());
  EXPECT_TRUE(logs.HasError("没有配置游戏公告URL！！"));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloadRoutineTest, BeforeTheDownloadsEndEveryEntryAnswersNeutrally) {
  ServeAll();
  // The version document is first in the chain, so holding it back 400 ms keeps the whole download
  // open past the two frames below.
  server.Set("/version.json", DocServer::Answer{200, VersionDoc("1.0.0", "1.0.0"), 400});
  UseAll();
  online->Init("test", "cn");
  driver->RunFrames(2);
  EXPECT_FALSE(online->initFinish);
  EXPECT_EQ(online->CheckVersionUpdate(), -999);
  EXPECT_FALSE(online->OpenGameNoticePanel_AutoOpen());
  EXPECT_FALSE(online->OpenAppRecommend_FloatingPanel(nullptr));
  EXPECT_FALSE(online->OpenAppRecommend_ListPanel());
  // Asking too early is a normal state, not an error, so the log must stay free of errors.
  EXPECT_FALSE(logs.HasAnyError());
  // The early calls must not have disturbed the download, which still runs to its end.
  ASSERT_TRUE(Pump([this] { return online->initFinish; }));
  // The title was shown too early: the module never opens the notices on its own later.
  EXPECT_EQ(PanelNode("ShowGameNoticePanel"), nullptr);
}

struct FailingFirst {
  const char* name;
  int status;  // 0: nothing listens
};

class FirstDocumentFails : public DownloadRoutineTest,
                           public ::testing::WithParamInterface<FailingFirst> {};

// Checks that a failed first document stops the chain: no further request, no finish event and no
// manager. The module then answers like one still loading.
TEST_P(FirstDocumentFails, TheOthersAreNeverAskedFor) {
  ServeAll();
  UseAll();
  // Status 0 cannot be served, so the address points to a port where nothing should listen.
  if (GetParam().status == 0)
    online->onlineVersionURL = "http://127.0.0.1:1/version.json";
  else
    server.Set("/version.json", DocServer::Answer{GetParam().status, "broken", 0});
  int finished = 0;
  online->OnDownloadOnlineConfigFinish.Add([&] { ++finished; });
  InitAndWait();
  EXPECT_FALSE(online->initFinish);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(manager(), nullptr);
  EXPECT_EQ(server.CountOf("/apps.json") + server.CountOf("/notices.json"), 0);
  // The request's error text, a line break and the fixed ending.
  EXPECT_TRUE(logs.ErrorEndingWith("\n 因网络问题，初始化失败！[升级]"));
  EXPECT_FALSE(online->OpenGameNoticePanel_AutoOpen());
  EXPECT_EQ(online->CheckVersionUpdate(), -999);
}

// An HTTP error status counts as a failure just as a refused connection does, even though a body
// arrives with it.
INSTANTIATE_TEST_SUITE_P(Cases, FirstDocumentFails,
                         ::testing::Values(FailingFirst{"NotFound", 404},
                                           FailingFirst{"ServerError", 500},
                                           FailingFirst{"ConnectionRefused", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The version document has succeeded and is logged, then the apps document fails. The notices are
// not requested, and the ending is [矩阵], not the [升级] used for the version document.
TEST_F(DownloadRoutineTest, ALaterFailureEndsWithTheMatrixText) {
  ServeAll();
  UseAll();
  server.Set("/apps.json", DocServer::Answer{404, "gone", 0});
  InitAndWait();
  EXPECT_FALSE(online->initFinish);
  EXPECT_EQ(server.CountOf("/notices.json"), 0);
  EXPECT_TRUE(logs.ErrorEndingWith("\n 因网络问题，初始化失败！[矩阵]"));
  EXPECT_TRUE(logs.HasInfo("网络配置下载成功[线上版本]"));
}

// The answer would take 3000 ms and the time-out is 300 ms. Ending within 2500 ms therefore proves
// that the time-out, not the answer, ended the request.
TEST_F(DownloadRoutineTest, AServerThatStallsPastTheTimeOutFailsWhileFramesRunOn) {
  ServeAll();
  server.Set("/notices.json", DocServer::Answer{200, NoticesDoc(Json::object()), 3000});
  online->gameNoticeURL = server.Url("/notices.json");
  online->requestOptions.timeoutMs = 300;
  online->Init("test", "cn");
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t firstFrame = driver->frameCount();
  // Init does not finish here, so the wait watches the client's open requests. The two frames
  // after it give the routine time to see the failure and log it.
  ASSERT_TRUE(Pump([] { return zv::platform::HttpClient::Instance().pendingCount() == 0; }));
  driver->RunFrames(2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  // A request that blocked the main loop would leave the counter nearly still. More than 10 frames
  // are needed, and the two run above are not enough.
  EXPECT_GT(driver->frameCount() - firstFrame, 10u);
  EXPECT_FALSE(online->initFinish);
  EXPECT_TRUE(logs.ErrorEndingWith("\n 因网络问题，初始化失败！[矩阵]"));
}

// The document is well formed; its title of 4000 characters alone takes it past the cap of 1000
// bytes, so size is the one reason to refuse it.
TEST_F(DownloadRoutineTest, ABodyOverTheSizeCapIsRefused) {
  server.Set("/notices.json", NoticesDoc(Json{{"n", Notice(std::string(4000, 'x'))}}));
  online->gameNoticeURL = server.Url("/notices.json");
  online->requestOptions.maxBodyBytes = 1000;
  InitAndWait();
  EXPECT_FALSE(online->initFinish);
  EXPECT_EQ(manager(), nullptr);
  EXPECT_TRUE(logs.ErrorEndingWith("\n 因网络问题，初始化失败！[矩阵]"));
}

// body takes the place of the valid document at path; the other two stay valid.
struct BadDocument {
  const char* name;
  const char* path;
  std::string body;
  const char* named;  // what the error names: document and member
};

class BadDocuments : public DownloadRoutineTest,
                     public ::testing::WithParamInterface<BadDocument> {};

// These bodies arrive with status 200, so the fault lies in the contents. No half-built manager
// may remain, neither in the module nor in the static instance.
TEST_P(BadDocuments, LeaveTheModuleUninitialisedAndNameTheFault) {
  ServeAll();
  UseAll();
  server.Set(GetParam().path, GetParam().body);
  InitAndWait();
  EXPECT_FALSE(online->initFinish);
  EXPECT_EQ(manager(), nullptr);
  EXPECT_EQ(OnlineConfigMng::OnlineConfigManager::instance, nullptr);
  EXPECT_TRUE(logs.ErrorContaining(GetParam().named)) << GetParam().named;
  EXPECT_FALSE(online->OpenGameNoticePanel_AutoOpen());
  EXPECT_EQ(online->CheckVersionUpdate(), -999);
}

// Removes a top-level member and writes the document out again; doc must be valid JSON, or parse
// throws.
std::string Without(std::string doc, const char* key) {
  Json j = Json::parse(doc);
  j.erase(key);
  return j.dump();
}

// The first three bodies fail as a whole: not JSON, cut after 30 bytes, or a list at the top. The
// others miss a member or have one of the wrong type, and the error gives its path, such as
// AllGames/g/包名.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDocuments,
    ::testing::Values(
        BadDocument{"Garbage", "/version.json", "<html>oops</html>", "线上版本: 不是有效的JSON"},
        BadDocument{"Truncated", "/notices.json",
                    NoticesDoc(Json{{"a", Notice("A")}}).substr(0, 30), "游戏公告: 不是有效的JSON"},
        BadDocument{"NotAnObject", "/apps.json", "[1, 2]", "多应用引流: 文档应为JSON对象"},
        BadDocument{"NoLatestVersion", "/version.json",
                    Without(VersionDoc("1.0.0", "1.0.0"), "最新版本"),
                    "线上版本: 缺少成员 最新版本"},
        BadDocument{
            "NoticeWithoutTexts", "/notices.json",
            NoticesDoc(Json{{"n1", Json{{"跳转URL", Json{{"URL", "https://a.example/"}}}}}}),
            "游戏公告: 缺少成员 所有公告/n1/跳转URL/跳转按钮多语言"},
        BadDocument{"AppWithoutPackage", "/apps.json",
                    AppsDoc(Json{{"g", Json{{"多语言信息", Json::object()}}}}),
                    "多应用引流: 缺少成员 AllGames/g/包名"},
        BadDocument{
            "LeafThatIsAList", "/notices.json",
            NoticesDoc(Json{{"n", Notice("A", Json{{"版本范围", Json{{"最小版本", Json::array()},
                                                                     {"最大版本", "1.0.0"}}}})}}),
            "游戏公告: 应为文本的成员 所有公告/n/版本范围/最小版本"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace online_test
