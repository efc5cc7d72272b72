/*
 * Checks what the statistics manager and the logger beneath it write to the analytics file, and
 * what they read from the remote switch file next to it. Most tests initialise the manager, call
 * it as the game would and count or compare the lines of a given kind. Initialising already writes
 * lines of its own, "init" and "start", so tests select by kind instead of counting the whole
 * file.
 */
#include <fstream>

#include "sdk/sdk_config.h"
#include "sdk_test_env.h"

namespace sdktest {
namespace {

class StatisticsTest : public SdkTest {
 protected:
  int Count(const std::string& kind) const { return static_cast<int>(AnalyticsLines(kind).size()); }
  // The folder may not exist yet, as the fixture only deletes it. The stream closes with its
  // statement, so the text is on disk on return.
  void WriteRemote(const std::string& text) {
    std::filesystem::create_directories(dataDir_);
    std::ofstream(dataDir_ / "analytics_config.json") << text;
  }
};

TEST_F(StatisticsTest, OnEventBeforeInitSendsNothing) {
  // The logger is opened directly while the manager stays uninitialised. The zero counts thus come
  // from the manager's own check and not from a closed logger.
  AppLogger::init(SdkConfig::Current().androidAppId, "official");
  StatisticalSdkManager::OnEvent({"广告", "视频"});
  StatisticalSdkManager::OnUse("金币", 3);
  StatisticalSdkManager::EndLevel("色彩1");
  EXPECT_EQ(Count("event") + Count("use") + Count("subEnd"), 0);
  StatisticalSdkManager::Init("official");
  StatisticalSdkManager::OnEvent({"广告", "视频"});
  EXPECT_EQ(Count("event"), 1);
}

TEST_F(StatisticsTest, EventNameJoinsElementsWithSlashes) {
  StatisticalSdkManager::Init("official");
  struct Case {
    std::vector<std::string> msg;
    std::string name;
  };
  const Case cases[] = {
      {{"a"}, "a"}, {{"a", "b", "c"}, "a/b/c"}, {{"广告", "视频", "去广告"}, "广告/视频/去广告"}};
  for (const auto& c : cases) StatisticalSdkManager::OnEvent(c.msg);
  auto events = AnalyticsLines("event");
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i]["name"], cases[i].name);
    EXPECT_EQ(events[i]["stage"], "@last");
  }
}

// OnLevelEnd writes two lines, the end of the stage and an event with the score, here 37.
// StartLevel adds neither kind, so the list ends with the retry event.
TEST_F(StatisticsTest, ScreenEventsReportTheirNames) {
  StatisticalSdkManager::Init("official");
  StatisticalSdkManager::OnLevelEnd("色彩1", 37);
  StatisticalSdkManager::OnNewGame();
  StatisticalSdkManager::OnFinalReportShown();
  StatisticalSdkManager::OnRemoveBannerVideo();
  StatisticalSdkManager::OnRetryVideo("反应2");
  StatisticalSdkManager::StartLevel("色彩1");
  std::vector<std::string> got;
  for (auto& j : AnalyticsLines()) {
    std::string kind = j["kind"];
    if (kind == "event") got.push_back("event " + j["name"].get<std::string>());
    if (kind == "subEnd") got.push_back("subEnd " + j["stage"].get<std::string>());
  }
  EXPECT_EQ(got,
            (std::vector<std::string>{"subEnd 色彩1", "event 色彩1得分/37",
                                      "event 游戏完成度/开始游戏", "event 游戏完成度/完成所有挑战",
                                      "event 广告/视频/去广告", "event 广告/视频/重新玩/反应2"}));
}

// Init opens the first period. Only a change of state counts: a resume without a pause opens
// nothing, two pauses in a row close one period, and the next resume opens the second.
TEST_F(StatisticsTest, PeriodsOfUseFollowPauseAndResume) {
  StatisticalSdkManager::Init("official");
  EXPECT_NE(zv::Engine::Instance().scene().Find("AppLoggerBehaviour"), nullptr);
  EXPECT_EQ(Count("start"), 1);
  AppLoggerBehaviour::OnApplicationPause(false);  // a resume without a pause
  EXPECT_EQ(Count("start"), 1);
  AppLoggerBehaviour::OnApplicationPause(true);
  AppLoggerBehaviour::OnApplicationPause(true);
  EXPECT_EQ(Count("end"), 1);
  AppLoggerBehaviour::OnApplicationPause(false);
  EXPECT_EQ(Count("start"), 2);
  AppLoggerBehaviour::OnApplicationQuit();
  EXPECT_EQ(Count("exit"), 1);
}

// The second call logs its refusal and writes nothing, so there is still one "init" line and one
// "start" line.
TEST_F(StatisticsTest, InitTwiceIsRefused) {
  LogRecorder log;
  StatisticalSdkManager::Init("official");
  StatisticalSdkManager::Init("official");
  EXPECT_EQ(log.Count("AppLogger.init不可以被多次调用，请检查代码"), 1);
  EXPECT_EQ(Count("init"), 1);
  EXPECT_EQ(Count("start"), 1);
}

TEST_F(StatisticsTest, LinesAreJsonWithTimeAndNoKey) {
  StatisticalSdkManager::Init("taptap");
  // Quotes, a newline, a tab and bytes that are not UTF-8 must neither break the line in two nor
  // spoil its JSON.
  StatisticalSdkManager::OnEvent({"say \"hi\"\n\tnow", "\xff\xfe broken utf-8"});
  StatisticalSdkManager::OnUse("道具", 2);
  auto lines = AnalyticsLines();
  // At least "init", "start", the event and the use.
  ASSERT_GE(lines.size(), 4u);
  for (auto& j : lines) {
    EXPECT_TRUE(j["time"].is_number_integer());
    EXPECT_TRUE(j["kind"].is_string());
  }
  EXPECT_EQ(lines[0]["kind"], "init");
  EXPECT_EQ(lines[0]["channel"], "taptap");
  auto events = AnalyticsLines("event");
  ASSERT_EQ(events.size(), 1u);
  // The text up to and including the slash is 14 bytes. The first bad byte becomes the replacement
  // character U+FFFD, three bytes in UTF-8, which makes 17.
  EXPECT_EQ(events[0]["name"].get<std::string>().substr(0, 17), "say \"hi\"\n\tnow/\xef\xbf\xbd");
  auto uses = AnalyticsLines("use");
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0]["count"], 2);
  std::ifstream in(dataDir_ / "analytics.jsonl");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searches the raw file, so the key is found whichever field it might be in.
  EXPECT_EQ(all.find(StatisticalSdkManager::androidAppId), std::string::npos);
}

// With a key of the wrong form the file is not even created, although an event follows.
TEST_F(StatisticsTest, MalformedKeyKeepsTheLibraryClosed) {
  LogRecorder log;
  AppLogger::init("NOT-A-KEY", "official");
  AppLogger::onEvent("x", "@last");
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / "analytics.jsonl"));
  EXPECT_EQ(log.Count("统计库初始化失败: app key 格式不对"), 1);
}

// A string comes back as it is and the number 1 as "1". A missing file, a missing key and damaged
// JSON all give an empty string.
TEST_F(StatisticsTest, RemoteSwitchesComeFromTheDataFolder) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    const char* key;
    std::string value;
  };
  const Case cases[] = {
      {"no file", nullptr, "bannerToggleForZQR", ""},
      {"string", R"({"bannerToggleForZQR":"0"})", "bannerToggleForZQR", "0"},
      {"number", R"({"bannerToggleForZQR":1})", "bannerToggleForZQR", "1"},
      {"other key", R"({"other":"0"})", "bannerToggleForZQR", ""},
      {"damaged", R"({"bannerToggleForZQR":)", "bannerToggleForZQR", ""},
  };
  EXPECT_EQ(StatisticalSdkManager::GetOnLineConfig("bannerToggleForZQR"), "");
  StatisticalSdkManager::Init("zqr");
  for (const auto& c : cases) {
    // The file changes while the manager stays initialised, so a value kept from an earlier lookup
    // would fail the next case.
    std::filesystem::remove(dataDir_ / "analytics_config.json");
    if (c.file) WriteRemote(c.file);
    EXPECT_EQ(StatisticalSdkManager::GetOnLineConfig(c.key), c.value) << c.name;
  }
}

}  // namespace
}  // namespace sdktest
