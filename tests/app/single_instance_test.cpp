#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/storage/data_folder_lock.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using zv::platform::DataFolderLock;

// Runs the binary to its end; its exit code and what it wrote to stderr.
std::pair<int, std::string> RunGame(const std::string& args) {
  const std::string cmd = std::string("\"") + ZORVANE_BINARY + "\" " + args + " 2>&1 >/dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(SingleInstance, ASecondGameOnTheSameDataFolderIsRefusedWithExitCodeTwo) {
  const zv::test::ScratchFolder scratch("instance");
  const fs::path dir = scratch.path();
  fs::create_directories(dir / "data");
  const std::string data = (dir / "data").string();
  const fs::path script = dir / "empty.zscript";
  std::ofstream(script) << "frames 1\n";

  // The first game runs on until it is told to stop.
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::execl(ZORVANE_BINARY, ZORVANE_BINARY, "--headless", "--mute", "--data-dir", data.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!DataFolderLock::HeldByAnyone(data) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(DataFolderLock::HeldByAnyone(data));

  const std::string args =
      "--headless --mute --data-dir \"" + data + "\" --script \"" + script.string() + "\"";
  auto [code, err] = RunGame(args);
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("another game is already running on the data folder " + data),
            std::string::npos)
      << err;
  // The refused game touched nothing of the running one's saves.
  EXPECT_FALSE(fs::exists(dir / "data" / "File" / "AllFileName_First.tmp"));

  ::kill(first, SIGTERM);
  int status = 0;
  ::waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  // Once the first has gone, the folder is free again, even after a kill.
  EXPECT_EQ(RunGame(args).first, 0);
}

}  // namespace
