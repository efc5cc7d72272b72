/*
 * Feeds crashes into the handler through the log, by direct calls and by really ending a process.
 * Each distinct crash must appear once in the handler's list, with a repeat count, and once as an
 * "error" line in the analytics file. The list is lost when a process dies, so the tests with
 * fatal ends read the file from the surviving parent instead.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "sdk/sdk_config.h"
#include "sdk_test_env.h"
#include "support/scratch_folder.h"

namespace sdktest {
namespace {

class CrashHandlerTest : public SdkTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it chooses the data folder that the analytics file is
    // read from.
    SdkTest::SetUp();
    StatisticalSdkManager::Init("official");
  }
  std::vector<nlohmann::json> Errors() const { return AnalyticsLines("error"); }
};

TEST_F(CrashHandlerTest, RepeatedExceptionIsReportedOnceAndCounted) {
  for (int i = 0; i < 3; ++i) zv::Log::Report(zv::LogType::Exception, "boom", "at Level.Update");
  auto list = CrashHandler::Snapshot();
  ASSERT_EQ(list.size(), 1u);
  // The count holds the repeats after the first report, so three reports give 2, and a crash seen
  // once has 0.
  EXPECT_EQ(list[0].count, 2);
  EXPECT_EQ(list[0].type, "Exception");
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["type"], "Exception");
  // The reported message is the reason, the stack and a closing heading, each on lines of their
  // own.
  EXPECT_EQ(errors[0]["message"], "boom\nat Level.Update\nBinary Image:\n");
}

TEST_F(CrashHandlerTest, SameMessageAndStackIsOneCrashWhateverItsType) {
  zv::Log::Report(zv::LogType::Assert, "x > 0", "at A");
  zv::Log::Report(zv::LogType::Exception, "x > 0", "at A");
  zv::Log::Report(zv::LogType::Exception, "x > 0", "at B");
  // Plain errors and infos are not crashes. Of the five calls, only the three reports count: the
  // first two merge under the type that came first, and the other stack makes a second entry.
  zv::Log::Error("x > 0");
  zv::Log::Info("x > 0");
  auto list = CrashHandler::Snapshot();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].type, "Assert");
  EXPECT_EQ(list[0].count, 1);
  EXPECT_EQ(list[1].stack, "at B");
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(CrashHandlerTest, PopCrashHandsOutEntriesInOrder) {
  // With nothing to hand out, an empty entry is returned and popIndex stays where it is. That is
  // why it ends at 2 after two entries and one more empty pop.
  crash_struct empty = CrashHandler::popCrash();
  EXPECT_EQ(empty.count, 0);
  EXPECT_TRUE(empty.type.empty() && empty.reason.empty() && empty.stack.empty());
  EXPECT_EQ(CrashHandler::popIndex, 0);
  CrashHandler::AddCrash("Exception", "first", "s");
  CrashHandler::AddCrash("UnHandled", "second", "s");
  EXPECT_EQ(CrashHandler::popCrash().reason, "first");
  EXPECT_EQ(CrashHandler::popCrash().reason, "second");
  EXPECT_TRUE(CrashHandler::popCrash().reason.empty());
  EXPECT_EQ(CrashHandler::popIndex, 2);
}

TEST_F(CrashHandlerTest, BootingAgainDoesNotCountTwice) {
  // If a second Init added another listener, the single report below would be taken twice and the
  // count would be 1 instead of 0.
  CrashHandler::Init();
  zv::Log::Report(zv::LogType::Exception, "once", "s");
  auto list = CrashHandler::Snapshot();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].count, 0);
}

TEST_F(CrashHandlerTest, CrashesFromManyThreadsAreAllCounted) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // Four threads with 25 reports each give 100, spread over five messages with 20 each. An
      // entry then has a count of 19, and adding 1 for its first report brings the sum back to
      // 100.
      for (int i = 0; i < 25; ++i)
        zv::Log::Report(zv::LogType::Exception, "crash " + std::to_string(i % 5), "t");
      (void)t;
    });
  for (auto& t : threads) t.join();
  auto list = CrashHandler::Snapshot();
  ASSERT_EQ(list.size(), 5u);
  int total = 0;
  for (auto& c : list) total += c.count + 1;
  EXPECT_EQ(total, 100);
  EXPECT_EQ(Errors().size(), 5u);
}

TEST_F(CrashHandlerTest, UncaughtExceptionKeepsItsMessage) {
  // Called directly with a stored exception, so the handler runs without ending the test process.
  CrashHandler::OnUncaughtHandler(std::make_exception_ptr(std::runtime_error("lost save")));
  auto list = CrashHandler::Snapshot();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].type, "UnHandled");
  EXPECT_EQ(list[0].reason, "lost save");
  EXPECT_FALSE(list[0].stack.empty());
}

// The fatal paths end the process; the report must already be in the file by then.
struct FatalCase {
  const char* name;
  // A plain function pointer, which a lambda without captures converts to.
  void (*end)();
  const char* messageStart;
};

class CrashHandlerDeathTest : public CrashHandlerTest,
                              public ::testing::WithParamInterface<FatalCase> {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "fork-based death tests are not reliable under ThreadSanitizer";
#endif
    // The fast style forks the running test, so the child keeps the data folder from SetUp and
    // writes to the file the parent reads. The threadsafe style would start the test program anew.
    GTEST_FLAG_SET(death_test_style, "fast");
    CrashHandlerTest::SetUp();
  }
};

TEST_P(CrashHandlerDeathTest, IsReportedBeforeTheProcessEnds) {
  // The empty pattern accepts whatever is printed; what matters is that the process dies and what
  // it leaves in the file.
  EXPECT_DEATH(GetParam().end(), "");
  auto errors = Errors();
  // An escaped exception leads to std::terminate, which by default ends in abort and its signal,
  // so one crash can pass several handlers.
  ASSERT_EQ(errors.size(), 1u) << "one report, not one per fatal path it went through";
  EXPECT_EQ(errors[0]["type"], "UnHandled");
  std::string message = errors[0]["message"];
  // Searching backwards from position 0 can only match at the start, so this checks a prefix.
  EXPECT_EQ(message.rfind(GetParam().messageStart, 0), 0u) << message;
  EXPECT_NE(message.find("\nBinary Image:\n"), std::string::npos);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, CrashHandlerDeathTest,
    ::testing::Values(
        FatalCase{
            "ExceptionEscapingAThread",
            [] { std::thread([] { throw std::runtime_error("escaped the worker"); }).join(); },
            "escaped the worker\n"},
        FatalCase{"TerminateWithoutException", [] { std::terminate(); }, "std::terminate called\n"},
        FatalCase{"FatalSignal", [] { raise(SIGSEGV); }, "Fatal signal 11 (SIGSEGV)\n"},
        FatalCase{"Abort", [] { std::abort(); }, "Fatal signal 6 (SIGABRT)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipping game wires crash capture at boot: a fatal signal in a running game is in
// its analytics file when the process is gone, and the process still dies of it.
TEST(CrashCaptureInTheGame, FatalSignalIsReportedBeforeTheGameEnds) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer takes over fatal signals";
#elif defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reports the signal itself and exits with 1";
#endif
  namespace fs = std::filesystem;
  const zv::test::ScratchFolder scratch("crash");
  const fs::path folder = scratch / "data";
  auto lines = [&](const std::string& kind) {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      // The game may still be writing while this reads, so a line that does not parse is skipped
      // rather than thrown on.
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.value("kind", "") == kind) out.push_back(j);
    }
    return out;
  };
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child silences its output and becomes the game. If that fails it leaves through _exit,
  // which runs none of the exit handlers copied from the test process.
  if (child == 0) {
    int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::execl(ZORVANE_BINARY, ZORVANE_BINARY, "--headless", "--mute", "--data-dir", folder.c_str(),
            "--seed", "7", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Booted once the period of use has started.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (lines("start").empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // A game that never started gets SIGKILL, which cannot be caught, so that waitpid below cannot
  // hang.
  bool booted = !lines("start").empty();
  ::kill(child, booted ? SIGSEGV : SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Asserted only after waitpid, so an early return leaves no child behind.
  ASSERT_TRUE(booted) << "the game did not start";
  // Checks that the signal itself ended the process: a handler that reported the crash and then
  // called exit would fail here.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
  auto errors = lines("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["type"], "UnHandled");
  EXPECT_EQ(errors[0]["message"].get<std::string>().rfind("Fatal signal 11 (SIGSEGV)\n", 0), 0u);
  EXPECT_TRUE(lines("exit").empty()) << "a crash is not a quit";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace sdktest
