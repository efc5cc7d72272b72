/*
 * Runs the built game as a child process three times on one data folder and judges it from
 * outside, by exit code, log, written files and the requests the loopback server counted. Play
 * turns a script text into a file, starts the game with it and hands back the outcome. The runs
 * must stay in this order, because the second one relies on the icons the first one stored. The
 * version document is held back until the running script dumps the scene on the title, which ties
 * the server's timing to the game's progress.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "online/doc_server.h"
#include "online/online_fixture.h"
#include "support/scratch_folder.h"

// The real binary against a loopback server serving test documents, started again on the
// same data folder, and once more with the server gone.
namespace online_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStrip =
    "Canvas/UIRoot/LevelSelect/Content/Bottom/MultiAppRecommend_FloatingPanel";
constexpr const char* kList = "OnlineConfigCanvas/MultiAppRecommend_ListPanel";

// An exitCode of -1 stands for a command that didn't end by exiting, so it can't be mistaken for
// success. The log holds standard output and standard error together.
struct Outcome {
  int exitCode;
  std::string log;
};

class BinaryEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    work = scratch_.path();
    fs::create_directories(work / "data");
    server.Set("/docs/game_notice.json",
               NoticesDoc(Json{
                   {"server-1",
                    Notice("服务器公告",
                           Json{{"跳转URL", Json{{"URL", "javascript:alert(1)"},
                                                 {"跳转按钮多语言", Json{{"cn", "危险"}}}}}})}}));
    // The slash in the second name can't be part of a file name, so this app shows how a name is
    // mapped when its icon is stored. The "test" links match the --channel that Play passes.
    server.Set("/docs/multi_app_recommend.json",
               AppsDoc(Json{{"a", App("com.a", "甲应用", server.Url("/icons/a.png"),
                                      Json{{"test", "https://a.example.com/store"}})},
                            {"b", App("com.b", "乙/应用", server.Url("/icons/b.png"),
                                      Json{{"test", "https://b.example.com/store"}})}}));
    // Held until the script has seen the title (it dumps the scene then), so the title
    // always comes first, however the threads of a busy machine are scheduled.
    server.Set("/docs/online_version.json",
               DocServer::Answer{200, VersionDoc("1.0.0", "1.0.0"), 0, TitleShown().string()});
    server.Set("/icons/a.png", ReadAsset("art/screens/guide.png"));
    server.Set("/icons/b.png", ReadAsset("art/select/finish.png"));
  }
  void TearDown() override { fs::remove_all(work); }

  // The script's "dump title-shown.json" creates this file. The relative name lands here because
  // Play changes into the work folder before it starts the game.
  fs::path TitleShown() const { return work / "title-shown.json"; }

  Outcome Play(const std::string& name, const std::string& script, const std::string& root) {
    // A dump left by an earlier run would release the version document at once, before the new run
    // has reached its title.
    fs::remove(TitleShown());
    const fs::path file = work / (name + ".zscript");
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the game opens it.
    std::ofstream(file) << script;
    const fs::path log = work / (name + ".log");
    // The redirect of standard error comes after that of standard output, so both go to the log
    // file. The cd also decides where the script's screenshots land.
    const std::string cmd = "cd \"" + work.string() + "\" && \"" + ZORVANE_BINARY +
                            "\" --headless --mute --seed 7 --data-dir \"" +
                            (work / "data").string() +
                            "\" --channel test --verbose --online-root " + root + " --script \"" +
                            file.string() + "\" >\"" + log.string() + "\" 2>&1";
    // The call blocks until the game has ended, so the log read below is complete.
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
  }

  zv::test::ScratchFolder scratch_{"online-e2e"};
  fs::path work;
  DocServer server;
};

TEST_F(BinaryEndToEnd, StripListAndStoredIconsOverHttpThenNothingWithTheServerGone) {
  // The title came before the documents: no notice opens, then or later. The player
  // waits a wall-clock second on the title, and the level selection shows the strip.
  const std::string first = std::string() +
                            "wait-until-active Canvas/UIRoot/TitlePanel 10\n"
                            "dump title-shown.json\n"
                            "expect-not-shown 服务器公告 1.5\n"
                            "tap Canvas/UIRoot/TitlePanel/NewGame\n"
                            "wait-until-shown 跳过 3\n"
                            "tap-text 跳过\n"
                            "wait-until-active " +
                            kStrip +
                            " 5\n"
                            "wait-until-shown 甲应用 3\n"
                            "expect-shown 甲应用，好玩\n"
                            "shot online-strip.png\n"
                            "tap " +
                            kStrip +
                            "/Scroll/Content/App\n"
                            "wait-until-active " +
                            kList +
                            " 3\n"
                            "expect-shown 乙/应用\n"
                            "shot online-list.png\n"
                            "tap " +
                            kList +
                            "/Card/Scroll/Content/App\n"
                            "wait 0.2\n"
                            "quit\n";
  Outcome run = Play("first", first, server.Root() + "/docs");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // A headless run opens no browser. This log line is the trace that the tap on the list's first
  // app reached its link for the test channel.
  EXPECT_NE(run.log.find("Headless: link not opened: https://a.example.com/store"),
            std::string::npos);
  // Icons are stored under the app's name without an extension. The slash becomes an underscore,
  // so 乙/应用 is one file here and not a folder 乙 with a file in it.
  const fs::path icons = work / "data" / "OnlineConfig" / "MultiAppRecommend";
  EXPECT_TRUE(fs::is_regular_file(icons / "甲应用"));
  EXPECT_TRUE(fs::is_regular_file(icons / "乙_应用"));
  EXPECT_EQ(server.CountOf("/icons/a.png"), 1);
  // The size tells a real picture from an empty or cut-off file; it says nothing about what was
  // drawn.
  for (const fs::path shot : {"online-strip.png", "online-list.png"})
    EXPECT_GT(fs::file_size(work / shot), 1000u) << shot;
  // The variable names a folder that must exist already, as copy_file doesn't create it. The copy
  // has to happen here, since TearDown removes the work folder.
  if (const char* keep = std::getenv("ZORVANE_KEEP_SHOTS"))
    for (const char* shot : {"online-strip.png", "online-list.png"})
      fs::copy_file(work / shot, fs::path(keep) / shot, fs::copy_options::overwrite_existing);

  // Started again: the stored icons are shown without being fetched again.
  const std::string again = std::string() +
                            "wait-until-active Canvas/UIRoot/TitlePanel 10\n"
                            "dump title-shown.json\n"
                            "expect-not-shown 还没有的文字 1.5\n"
                            "tap Canvas/UIRoot/TitlePanel/NewGame\n"
                            "wait-until-shown 跳过 3\n"
                            "tap-text 跳过\n"
                            "wait-until-shown 甲应用 5\n"
                            "quit\n";
  run = Play("again", again, server.Root() + "/docs");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // Shows that this run did get its documents, so the unchanged icon counts below can't come from
  // a game that never asked the server.
  EXPECT_NE(run.log.find("网络配置下载成功[游戏公告]"), std::string::npos);
  // The server lives through all the runs and its counts add up: 1 means one fetch in the first
  // run and none in the second.
  EXPECT_EQ(server.CountOf("/icons/a.png"), 1);
  EXPECT_EQ(server.CountOf("/icons/b.png"), 1);

  // The server gone: the game plays on without any panel of the module.
  const std::string offline =
      "wait-until-active Canvas/UIRoot/TitlePanel 10\n"
      "expect-not-shown 游戏公告 1\n"
      "tap Canvas/UIRoot/TitlePanel/NewGame\n"
      "wait-until-shown 跳过 3\n"
      "tap-text 跳过\n"
      "wait-until-active Canvas/UIRoot/LevelSelect/Content/Scroll 5\n"
      "expect-not-shown 甲应用 1\n"
      "quit\n";
  // The test's own server is still running; the game is pointed at another port instead. The icons
  // are still on disk from before, yet without the documents the app must not appear.
  run = Play("offline", offline, "http://127.0.0.1:1/docs");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // The failure line proves that the module tried and gave up, while exit code 0 shows that the
  // script still played through.
  EXPECT_NE(run.log.find(" 因网络问题，初始化失败！[升级]"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("网络配置下载成功"), std::string::npos);
}

}  // namespace
}  // namespace online_test
