/*
 * Checks where log messages end up: in a size-capped file with numbered older copies, and on
 * stderr depending on the verbose and quiet switches. The log's settings are shared by the whole
 * process, so the fixture closes the file and resets both switches after each test.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    dir_ = fs::temp_directory_path() / ("zorvane_log_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    // The file is closed before its folder is removed.
    zv::Log::CloseFile();
    zv::Log::SetVerbose(false);
    zv::Log::SetQuiet(false);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(LogFileTest, EveryMessageGoesToTheFileWhichRotatesAtItsCapKeepingTwoOldOnes) {
  const fs::path file = dir_ / "logs" / "zorvane.log";
  constexpr std::uintmax_t kCap = 400;
  // Nothing has created the folders yet, so OpenFile has to make them.
  ASSERT_TRUE(zv::Log::OpenFile(file.string(), kCap, 2));
  zv::Log::SetQuiet(true);
  for (int i = 0; i < 40; ++i) zv::Log::Infof("line {:02}", i);
  zv::Log::Error("the last one");
  for (const fs::path& p : {file, fs::path(file.string() + ".1"), fs::path(file.string() + ".2")}) {
    ASSERT_TRUE(fs::exists(p)) << p;
    EXPECT_LE(fs::file_size(p), kCap) << p;
  }
  EXPECT_FALSE(fs::exists(file.string() + ".3")) << "two old files are kept";
  const std::string newest = ReadAll(file);
  EXPECT_NE(newest.find("[error] the last one"), std::string::npos) << newest;
  EXPECT_NE(newest.find("[log] line 39"), std::string::npos);
  EXPECT_NE(ReadAll(file.string() + ".1").find("[log] line"), std::string::npos);
  // A second run appends to what the first left.
  zv::Log::CloseFile();
  ASSERT_TRUE(zv::Log::OpenFile(file.string(), kCap, 2));
  zv::Log::Info("again");
  EXPECT_NE(ReadAll(file).find("[log] again"), std::string::npos);
}

TEST_F(LogFileTest, TheTerminalShowsErrorsAndOnlyWhenVerbosePlainMessages) {
  testing::internal::CaptureStderr();
  zv::Log::Info("plain message");
  zv::Log::Error("an error");
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(shown.find("plain message"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[error] an error"), std::string::npos) << shown;

  zv::Log::SetVerbose(true);
  testing::internal::CaptureStderr();
  zv::Log::Info("plain message");
  shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("[log] plain message"), std::string::npos) << shown;
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReportedAndLoggingGoesOn) {
  fs::create_directories(dir_);
  // A regular file stands where a folder would be needed, so no path below it can be opened,
  // whatever the user's permissions.
  const fs::path blocker = dir_ / "not_a_folder";
  std::ofstream(blocker) << "x";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zv::Log::OpenFile((blocker / "zorvane.log").string()));
  zv::Log::Error("still logged");
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("cannot write the log file"), std::string::npos) << shown;
  EXPECT_NE(shown.find("still logged"), std::string::npos);
}

}  // namespace
