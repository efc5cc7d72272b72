// Kills a process that keeps saving, hundreds of times, and checks that the store it
// leaves behind always loads, never loses a stored value and never goes backwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "save/file_saving_method.h"
#include "save/log_capture.h"
#include "save/save_manager.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The child: boots the store, then saves a rising counter until it is killed. A long
// padding entry makes every copy a few KiB, so kills often land inside a write.
[[noreturn]] void KeepSaving(const std::string& folder) {
  zv::Log::SetQuiet(true);
  SaveManager::Init(std::make_unique<FileSavingMethod>(folder));
  int value = 0;
  // Each child carries on from the number its predecessor left. Starting again from 0 would look
  // like a rewind to the parent, which compares values across kills.
  if (auto stored = SaveManager::Load("Counter", "value"); stored && stored->is_number_integer())
    value = stored->get<int>();
  SaveManager::SaveValue("Counter", "padding", std::string(4096, 'p'));
  for (;;) {
    ++value;
    SaveManager::SaveValue("Counter", "value", value);
    ::usleep(200);
  }
}

// Temporary and empty files do not count as written copies and are skipped. For the rest, parse is
// told not to throw, so torn text comes back as a discarded value and its file name goes into bad.
bool EveryWrittenCopyParses(const fs::path& folder, std::string& bad) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".tmp" || fs::file_size(entry.path()) == 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (SaveManager::JsonData::parse(text, nullptr, false).is_discarded()) {
      bad = entry.path().filename().string();
      return false;
    }
  }
  return true;
}

// Each round forks a saving child, kills it after a random delay and opens the same folder in the
// parent. The folder is kept between rounds, so any damage would carry into the next one.
TEST(SaveDurability, KilledAtRandomMomentsTheStoreNeverLosesOrRewindsAValue) {
  const zv::test::ScratchFolder scratch("durability");
  const fs::path folder = scratch / "store";
  const unsigned seed =
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMicros(0, 40000);

  // The loop ends at 220 kills or 45 seconds. The check for at least 200 kills afterwards makes a
  // run that was too slow fail instead of passing on little evidence.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(45);
  int kills = 0;
  int last = 0;
  bool stored = false;
  while (kills < 220 && std::chrono::steady_clock::now() < deadline) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // KeepSaving never returns, so the child cannot fall through into the parent's checks.
    if (child == 0) KeepSaving(folder.string());
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ::kill(child, SIGKILL);
    // Waiting reaps the child and guarantees that it has stopped writing before the parent reads
    // the folder.
    int status = 0;
    ::waitpid(child, &status, 0);
    ++kills;

    LogCapture log;
    int damaged = 0;
    // Both events count as damage: falling back to an old file is as much a failure here as a
    // crash of the data. The handlers refer to a local of this round, so they are removed right
    // after Init.
    auto oldId = SaveManager::usingOldFile.Add([&] { ++damaged; });
    auto crashId = SaveManager::dataCrash.Add([&] { ++damaged; });
    SaveManager::Init(std::make_unique<FileSavingMethod>(folder.string()));
    SaveManager::usingOldFile.Remove(oldId);
    SaveManager::dataCrash.Remove(crashId);
    auto value = SaveManager::Load("Counter", "value");
    // The parent lets go of its saving method here, so that the next child is forked without one
    // and opens the folder itself.
    SaveManager::saveMethod.reset();

    ASSERT_EQ(damaged, 0) << "after kill " << kills;
    ASSERT_FALSE(log.HasAnyError()) << "after kill " << kills;
    std::string bad;
    ASSERT_TRUE(EveryWrittenCopyParses(folder, bad)) << bad << " torn after kill " << kills;
    // A child may die before its first save, so a missing value is accepted until one has been
    // seen. After that the value may stay equal, when the child was killed before saving a higher
    // one, but may not fall.
    if (stored) {
      ASSERT_TRUE(value) << "stored value lost after kill " << kills;
      ASSERT_GE(value->get<int>(), last) << "went backwards after kill " << kills;
    }
    if (value) {
      stored = true;
      last = value->get<int>();
    }
  }
  EXPECT_GE(kills, 200);
  EXPECT_GT(last, 0);
  fs::remove_all(folder);
}

// The child of the first start: a fresh folder gets its very first index and data file.
[[noreturn]] void FirstSave(const std::string& folder) {
  zv::Log::SetQuiet(true);
  SaveManager::Init(std::make_unique<FileSavingMethod>(folder));
  SaveManager::SaveValue("Level", "A", std::string(R"({"score":5,"isPass":true,"playCount":1})"));
  SaveManager::Flush();
  // The child idles until it is killed, so a late kill finds a finished save.
  for (;;) ::pause();
}

TEST(SaveDurability, KilledDuringTheFirstSaveOfANewFolderItNeverListsAFileWithoutData) {
  const zv::test::ScratchFolder scratch("first-save");
  const fs::path base = scratch / "store";
  const unsigned seed =
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int kills = 0, kept = 0;
  while (kills < 200 && std::chrono::steady_clock::now() < deadline) {
    // Unlike the counter test, each round starts from an empty folder, because only the very first
    // save is of interest.
    fs::remove_all(base);
    fs::create_directories(base);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) FirstSave(base.string());
    // From inside the first write to well after it, however slow the build (sanitizers).
    std::uniform_int_distribution<int> delayMicros(0, 4000 + 300 * kills);
    // The upper bound grows from 4 ms in the first round to 4000 + 300 * 199 = 63,700 microseconds
    // in the 200th.
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ++kills;

    LogCapture log;
    SaveManager::Init(std::make_unique<FileSavingMethod>(base.string()));
    const bool listed = SaveManager::HasFile("Level");
    auto value = SaveManager::Load("Level", "A");
    SaveManager::saveMethod.reset();
    ASSERT_FALSE(log.HasAnyError()) << "after kill " << kills;
    // Continue is offered exactly when it leads to the progress.
    ASSERT_EQ(listed, value.has_value()) << "after kill " << kills;
    if (value) {
      ASSERT_EQ(*value, R"({"score":5,"isPass":true,"playCount":1})") << "after kill " << kills;
      ++kept;
    }
  }
  EXPECT_GE(kills, 150);
  // Without one surviving save, the comparison of listed and loaded could have passed with both
  // false in each round.
  EXPECT_GT(kept, 0);
  fs::remove_all(base);
}

}  // namespace
