/*
 * Plays scripts on the built-in widgets scene with a headless driver and checks the result, the
 * message, the exit code and the number of frames used. The runner is ticked before each frame,
 * and no frame follows the tick that ends the script, so frame counts can be compared exactly. The
 * wait tests also change the scene between frames while a script is running. The last test starts
 * the real binary through the shell, where only the exit code can be seen.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/scene_bootstrap.h"
#include "engine/input/input.h"
#include "engine/runtime/headless_driver.h"
#include "engine/ui/image.h"
#include "support/scratch_folder.h"

namespace zv::app {
namespace {

using Result = ScriptRunner::Result;

// Builds a new scene for each test. Within one test, though, each call of Run plays on the same
// live scene, so clicks and switched nodes carry over from one script to the next.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the driver, whose callback builds the scene by its name.
    RegisterBuiltInScenes();
    driver = std::make_unique<HeadlessDriver>(
        [](Scene& s) { ASSERT_TRUE(SceneBootstrap::Build("widgets", s)); });
    dir = scratch_.path();
    // As in the binary, scripts start after a first frame.
    driver->RunFrames(1);
  }
  void TearDown() override {
    // The driver goes first, while the engine it ran on is still set up; left to the fixture's
    // destructor, it would be torn down after the reset.
    driver.reset();
    Engine::Instance().Reset();
  }
  // Plays a script to its end, however many frames that takes on this machine: a script's
  // timeouts run on the wall clock as well as on game time, so no frame count bounds them.
  // Only a script that never ends is stopped, after a minute, as a failure of its own.
  ScriptRunner Run(std::string_view source) {
    // A parse error is not checked here: the runner takes the broken script and ends with
    // BadScript, which the failure table relies on.
    ScriptRunner runner(Script::Parse(source));
    const auto giveUp = std::chrono::steady_clock::now() + kScriptGiveUp;
    while (!runner.done()) {
      runner.Tick();
      // Leaves before the next frame. Without this check each script would run one frame too many
      // and the exact counts in the tests would be off by one.
      if (runner.done()) break;
      if (std::chrono::steady_clock::now() > giveUp) {
        ADD_FAILURE() << "the script did not end: " << source;
        break;
      }
      driver->RunFrames(1);
    }
    return runner;
  }
  static constexpr std::chrono::seconds kScriptGiveUp{60};
  std::unique_ptr<HeadlessDriver> driver;
  zv::test::ScratchFolder scratch_{"runner"};
  std::filesystem::path dir;
};

// One tap finds its button by path and the other by text; both reach the click counter, which
// therefore ends at 2.
TEST_F(ScriptRunnerTest, PassingScriptEndsWithZero) {
  ScriptRunner r =
      Run("tap Canvas/Buttons/Primary\n"
          "tap-text 点我\n"
          "expect-text Canvas/ClickCount 点击次数：2\n"
          "expect-active Canvas/Scroll/Content/Cell1\n"
          "expect-shown 数值：50\n");
  EXPECT_EQ(r.result(), Result::Passed) << r.message();
  EXPECT_EQ(r.exitCode(), 0);
}

TEST_F(ScriptRunnerTest, WaitsAndQuitStopWhereTheySay) {
  // Taken as a start value because SetUp has already run a frame.
  std::uint64_t start = driver->frameCount();
  // The last line would fail if it were played, so exit code 0 shows that quit ended the script
  // before it.
  ScriptRunner r = Run("wait 1\nframes 5\nquit\nexpect-text Canvas/Title wrong\n");
  EXPECT_EQ(r.exitCode(), 0) << r.message();
  // One second is 60 frames of game time, and 5 more make 65.
  EXPECT_EQ(driver->frameCount() - start, 65u);
}

// A script that must fail, the way it fails and a fragment of the message it leaves.
struct Failing {
  const char* source;
  Result result;
  const char* messagePart;
};

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class ScriptRunnerFailures : public ScriptRunnerTest,
                             public ::testing::WithParamInterface<Failing> {};

TEST_P(ScriptRunnerFailures, ReportTheCodeAndWhatDiffered) {
  ScriptRunner r = Run(GetParam().source);
  EXPECT_EQ(r.result(), GetParam().result);
  // The number behind each Result is the exit code itself, so reordering that enum would change
  // what callers of the binary see.
  EXPECT_EQ(r.exitCode(), static_cast<int>(GetParam().result));
  EXPECT_NE(r.message().find(GetParam().messagePart), std::string::npos) << r.message();
}

// A text that is not found is a failed expectation, but a path without a node is a bad script.
// wait-until-active is the exception: its node may still appear, so a missing one counts as a
// failed expectation once the time is up. The short 0.05 s timeouts keep those rows quick.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptRunnerFailures,
    ::testing::Values(
        Failing{"frames 1\nexpect-text Canvas/ClickCount 点击次数：9", Result::ExpectationFailed,
                "line 2: expect-text: Canvas/ClickCount: expected text \"点击次数：9\", actual "
                "\"点击次数：0\""},
        Failing{"expect-text Canvas/Scroll no text here", Result::ExpectationFailed,
                "actual no text"},
        Failing{"expect-shown 没有这段字", Result::ExpectationFailed, "found none"},
        Failing{"tap-text 没有这个按钮", Result::ExpectationFailed, "found none"},
        Failing{"tap Canvas/NoSuchNode", Result::BadScript,
                "no node at path \"Canvas/NoSuchNode\""},
        Failing{"expect-active Canvas//Title", Result::BadScript, "no node at path"},
        Failing{"frames 1\nteleport 3 4", Result::BadScript, "line 2: unknown command"},
        Failing{"expect-match Canvas/ClickCount 点击次数：[1-9]\\d*", Result::ExpectationFailed,
                "expected text matching \"点击次数：[1-9]\\d*\", actual \"点击次数：0\""},
        Failing{"expect-match Canvas/Nothing .*", Result::BadScript, "no node at path"},
        Failing{"expect-not-shown 控件一览", Result::ExpectationFailed,
                "expected no shown node with text \"控件一览\", found one"},
        Failing{"wait-until-active Canvas/NoSuchNode 0.05", Result::ExpectationFailed,
                "Canvas/NoSuchNode: no node at this path after 0.05 s"},
        Failing{"wait-until-shown 没有这段字 0.05", Result::ExpectationFailed,
                "no shown node with text \"没有这段字\" after 0.05 s"}));

// The order matters: "点击次数：1" is absent only before the tap, and "点击次数：0" only after it. The last
// line goes on watching for 0.2 s and passes if the old text stays away.
TEST_F(ScriptRunnerTest, MatchAndNotShownPassOnTheLiveScene) {
  ScriptRunner r =
      Run("expect-match Canvas/ClickCount 点击次数：\\d+\n"
          "expect-not-shown 点击次数：1\n"
          "tap Canvas/Buttons/Primary\n"
          "expect-match Canvas/ClickCount 点击次数：1\n"
          "expect-not-shown 点击次数：0 0.2\n");
  EXPECT_EQ(r.result(), Result::Passed) << r.message();
}

// A script's runner and the frames it took.
struct Timeline {
  ScriptRunner runner;
  // Counts frames run since the script started, without the one from SetUp.
  int frames = 0;
};

class ScriptRunnerWaits : public ScriptRunnerTest {
 protected:
  // Plays a script to its end with the group switched off, switching it on once
  // `switchAt` frames have run (never for -1).
  Timeline RunSwitchingGroupOn(std::string_view source, int switchAt) {
    driver->Find("Canvas/Group")->SetActive(false);
    Timeline t{ScriptRunner(Script::Parse(source))};
    const auto giveUp = std::chrono::steady_clock::now() + kScriptGiveUp;
    for (;;) {
      // Switching comes before the tick of the same pass. With switchAt 12, twelve frames run, the
      // group goes on, and the next tick sees it while frames is still 12. The count starts at 0
      // and grows, so -1 is never met.
      if (t.frames == switchAt) driver->Find("Canvas/Group")->SetActive(true);
      t.runner.Tick();
      if (t.runner.done()) break;
      if (std::chrono::steady_clock::now() > giveUp) {
        ADD_FAILURE() << "the script did not end: " << source;
        break;
      }
      driver->RunFrames(1);
      ++t.frames;
    }
    return t;
  }
};

TEST_F(ScriptRunnerWaits, WaitUntilGoesOnAsSoonAsTheConditionHolds) {
  // The helper switches the group off at its start, so the second script begins from the same
  // state as the first.
  for (const char* source :
       {"wait-until-active Canvas/Group/Label 5", "wait-until-shown 半透明的组 5"}) {
    Timeline t = RunSwitchingGroupOn(source, 12);
    EXPECT_EQ(t.runner.result(), Result::Passed) << source << ": " << t.runner.message();
    // Exactly 12: a higher count would mean that the wait noticed the change late, a lower one
    // that it took the switched-off group for a shown one.
    EXPECT_EQ(t.frames, 12) << source;
  }
}

TEST_F(ScriptRunnerWaits, TimeoutFailsAndLastsOnTheWallClockToo) {
  auto start = std::chrono::steady_clock::now();
  Timeline t = RunSwitchingGroupOn("wait-until-active Canvas/Group/Label 0.25", -1);
  auto wall = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(t.runner.result(), Result::ExpectationFailed);
  EXPECT_NE(t.runner.message().find("Canvas/Group/Label: still inactive after 0.25 s"),
            std::string::npos)
      << t.runner.message();
  // 0.25 s is 15 frames of game time. This is only a lower bound: headless frames can run faster
  // than real time, so more of them may pass before the 250 ms on the wall clock are over.
  EXPECT_GE(t.frames, 15);
  EXPECT_GE(wall, std::chrono::milliseconds(250));
}

TEST_F(ScriptRunnerWaits, NotShownWatchFailsWhenTheTextAppears) {
  // The watch would last 60 frames; the text turns up at frame 20 and the watch ends there,
  // without waiting out its second.
  Timeline t = RunSwitchingGroupOn("expect-not-shown 半透明的组 1", 20);
  EXPECT_EQ(t.runner.result(), Result::ExpectationFailed);
  EXPECT_NE(t.runner.message().find("found one after"), std::string::npos) << t.runner.message();
  EXPECT_EQ(t.frames, 20);
}

// A tap that would land on something drawn over its node fails instead of seeming to work.
TEST_F(ScriptRunnerTest, ATapOnACoveredNodeFailsNamingTheCover) {
  // A new child of Canvas, stretched over all of it, so it also lies over the button's centre, the
  // point the message speaks of.
  Node* cover = driver->Find("Canvas")->CreateRectChild("Notice");
  cover->SetFillParent();
  cover->AddComponent<Image>();
  ScriptRunner covered = Run("tap Canvas/Buttons/Primary");
  EXPECT_EQ(covered.exitCode(), 1);
  EXPECT_NE(
      covered.message().find("Canvas/Buttons/Primary is covered at its centre by Canvas/Notice"),
      std::string::npos)
      << covered.message();
  // Nothing was pressed; with the cover gone the same tap lands.
  cover->SetActive(false);
  ScriptRunner r = Run("tap Canvas/Buttons/Primary\nexpect-text Canvas/ClickCount 点击次数：1\n");
  EXPECT_EQ(r.exitCode(), 0) << r.message();
}

// Both waits count from the mark and not from each other. The 7 frames fall within the first half
// second, which ends at frame 30, and the second wait ends at frame 60. Added up one after another
// they would give 7 + 30 + 60 = 97.
TEST_F(ScriptRunnerTest, WaitMarkKeepsItsSpacingFromTheMark) {
  std::uint64_t start = driver->frameCount();
  ScriptRunner r = Run("mark\nframes 7\nwait-mark 0.5\nwait-mark 1\n");
  EXPECT_EQ(r.exitCode(), 0) << r.message();
  EXPECT_EQ(driver->frameCount() - start, 60u);
}

TEST_F(ScriptRunnerTest, InactiveNodeFailsExpectActive) {
  // Only the parent is switched off; the message has to say that the cause lies above the label
  // and not in the label itself.
  driver->Find("Canvas/Group")->SetActive(false);
  ScriptRunner r = Run("expect-active Canvas/Group/Label");
  EXPECT_EQ(r.result(), Result::ExpectationFailed);
  EXPECT_NE(r.message().find("an ancestor is inactive"), std::string::npos) << r.message();
}

TEST_F(ScriptRunnerTest, AxisHoldsForItsTimeThenLetsGo) {
  // Played by hand and not through Run, since the axis must be read while the script is still
  // holding it.
  ScriptRunner r(Script::Parse("axis Touchpad0 0.5 -1 0.5\n"));
  r.Tick();
  driver->RunFrames(1);
  EXPECT_EQ(Input::GetAxis("Touchpad0"), (Vec2{0.5f, -1}));
  // Half a second is 30 frames, so 40 passes leave some room, and a script that hangs still
  // reaches the check below. A frame runs after the last tick as well, which lets the release
  // reach Input before it is read.
  for (int i = 0; i < 40 && !r.done(); ++i) {
    r.Tick();
    driver->RunFrames(1);
  }
  EXPECT_TRUE(r.done());
  EXPECT_EQ(Input::GetAxis("Touchpad0"), Vec2{});
}

// The seed is given, so the 300 events do not depend on a default.
TEST_F(ScriptRunnerTest, TheMonkeyPressesWhatIsOnScreenAndEndsAfterItsEvents) {
  ScriptRunner r = Run("monkey 300 3\nframes 2\n");
  ASSERT_EQ(r.result(), Result::Passed) << r.message();
  // Most presses go to buttons: the counting button has been hit.
  ScriptRunner check = Run("expect-text Canvas/ClickCount 点击次数：0\n");
  // The check is turned round: the count must no longer be 0. Asking for ExpectationFailed and not
  // just any failure also shows that the counter node is still there to be read.
  EXPECT_EQ(check.result(), Result::ExpectationFailed);
}

TEST_F(ScriptRunnerTest, DumpDescribesEveryNode) {
  // The test does not create the folder "sub"; that is left to the dump command.
  std::string file = (dir / "sub" / "dump.json").string();
  ScriptRunner r = Run("frames 1\ndump " + file + "\n");
  ASSERT_EQ(r.exitCode(), 0) << r.message();
  std::ifstream in(file);
  auto j = nlohmann::json::parse(in);
  ASSERT_TRUE(j.is_array());
  // Without this flag a dump that lacks the button would pass, because the checks inside the loop
  // would never run.
  bool sawDisabled = false;
  for (auto& n : j) {
    ASSERT_TRUE(n.contains("path") && n.contains("active"));
    if (n["path"] == "Canvas/Buttons/Disabled") {
      sawDisabled = true;
      EXPECT_EQ(n["interactable"], false);
      EXPECT_NEAR(n["rect"]["width"].get<double>(), 300.0, 0.5);
    }
    if (n["path"] == "Canvas/Title") {
      EXPECT_EQ(n["text"], "控件一览");
    }
  }
  EXPECT_TRUE(sawDisabled);
}

// The binary itself: exit codes for the command line, unreadable scripts and outputs that
// cannot be written.
TEST(ZorvaneBinary, ExitCodes) {
  namespace fs = std::filesystem;
  const zv::test::ScratchFolder scratch("binary-test");
  const fs::path dir = scratch.path();
  fs::create_directories(dir / "a-folder");
  // Writes a script into the scratch folder and returns its path already in quotes, ready to be
  // put on a shell command line.
  auto script = [&](const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return "\"" + (dir / name).string() + "\"";
  };
  const std::string empty = script("empty.zscript", "");
  // A plain file where later rows need a folder: nothing can be created at a path below it.
  const std::string aFile = script("a-file", "x");
  // Opening a fifo for reading normally blocks until someone writes to it, so a binary that tried
  // would hang this test and not merely fail it.
  ASSERT_EQ(::mkfifo((dir / "a-fifo").c_str(), 0644), 0);
  // All rows that load the widgets scene share this data folder, which works because they run one
  // after another.
  const std::string data = " --data-dir \"" + (dir / "data").string() + "\"";
  auto run = [](const std::string& args) {
    std::string cmd = std::string("\"") + ZORVANE_BINARY + "\" " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // A crash matches no row: it comes back as the shell's 128 plus the signal number, or as -1 if
    // the shell itself was killed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  struct Case {
    std::string args;
    int code;
  };
  // Code 2 is for what is refused up front: an unknown flag or scene, a script that does not
  // parse, or one that is no regular file, /dev/null included. Code 1 is for a script that starts
  // and then cannot write its output. The calls of script() write their files while this table is
  // built, before the first run.
  const Case cases[] = {
      {"--help", 0},
      {"--no-such-flag", 2},
      {"--headless --mute --script no-such-dir/none.zscript", 2},
      {"--headless --mute --scene no-such-scene --script " + empty, 2},
      {"--headless --mute --scene widgets --script " + empty + data, 0},
      {"--headless --mute --scene widgets --script \"" + (dir / "a-folder").string() + "\"" + data,
       2},
      {"--headless --mute --scene widgets --script \"" + (dir / "a-fifo").string() + "\"" + data,
       2},
      {"--headless --mute --scene widgets --script /dev/null" + data, 2},
      {"--headless --mute --scene widgets --script " +
           script("shot-under-a-file.zscript",
                  "frames 1\nshot " + (dir / "a-file" / "x.png").string() + "\n") +
           data,
       1},
      {"--headless --mute --scene widgets --script " +
           script("shot-onto-a-folder.zscript",
                  "frames 1\nshot " + (dir / "a-folder").string() + "\n") +
           data,
       1},
      {"--headless --mute --scene widgets --script " +
           script("clipboard-under-a-file.zscript",
                  "frames 1\nclipboard " + (dir / "a-file" / "x.txt").string() + "\n") +
           data,
       1},
      {"--headless --mute --scene widgets --script " +
           script("wait-too-long.zscript", "wait 1e308\n") + data,
       2},
      {"--headless --mute --scene widgets --script " +
           script("watch-too-long.zscript", "expect-not-shown 没有 99999999999999999999\n") + data,
       2},
      {"--headless --mute --scene widgets --script " +
           script("dump-under-a-file.zscript",
                  "frames 1\ndump " + (dir / "a-file" / "x.json").string() + "\n") +
           data,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(run(c.args), c.code);
  }
}

}  // namespace
}  // namespace zv::app
