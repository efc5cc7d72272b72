#include "platform/storage/write_back_off.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/runtime/engine.h"
#include "platform/storage/stored_settings.h"
#include "platform_test_support.h"

namespace zv::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(WriteBackOff, DelaysDoubleUpToAMinuteAndEachCauseIsNewOnce) {
  WriteBackOff b;
  const auto t0 = WriteBackOff::Clock::time_point{} + 1h;
  EXPECT_TRUE(b.Due(t0));
  EXPECT_TRUE(b.Failed("No space left on device", t0));
  EXPECT_FALSE(b.Due(t0 + 999ms));
  EXPECT_TRUE(b.Due(t0 + 1s));
  EXPECT_FALSE(b.Failed("No space left on device", t0 + 1s));
  EXPECT_EQ(b.delay(), 2s);
  EXPECT_TRUE(b.Failed("Read-only file system", t0 + 3s));
  EXPECT_EQ(b.delay(), 4s);
  for (int i = 0; i < 20; ++i) b.Failed("Read-only file system", t0 + 10s);
  EXPECT_EQ(b.delay(), WriteBackOff::kLongestDelay);
  b.Succeeded();
  EXPECT_FALSE(b.failing());
  EXPECT_TRUE(b.Due(t0 + 10s));
  b.Failed("again", t0 + 20s);
  EXPECT_EQ(b.delay(), WriteBackOff::kFirstDelay);
}

class StoredSettingsBackOffTest : public test::PlatformTest {};

TEST_F(StoredSettingsBackOffTest, AnUnwritableFileIsRetriedNowAndThenAndReportedOnce) {
  // The settings file cannot be replaced: its name is taken by a folder.
  fs::create_directories(StoredSettings::FilePath());
  StoredSettings::Load();
  errors_.clear();  // the folder cannot be read either; that is reported on its own
  const auto end = std::chrono::steady_clock::now() + 1500ms;
  int frame = 0;
  while (std::chrono::steady_clock::now() < end) {
    StoredSettings::SetInt("frame", ++frame);
    Engine::Instance().Frame(1.0 / 60.0);
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_GT(frame, 100);
  // Once at once, once after the first second: not once a frame.
  EXPECT_GE(StoredSettings::FailedWrites(), 1);
  EXPECT_LE(StoredSettings::FailedWrites(), 2);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_TRUE(StoredSettings::WritesFailing());

  fs::remove(StoredSettings::FilePath());
  StoredSettings::Save();
  EXPECT_FALSE(StoredSettings::WritesFailing());
  EXPECT_TRUE(fs::is_regular_file(StoredSettings::FilePath()));
}

}  // namespace
}  // namespace zv::platform
