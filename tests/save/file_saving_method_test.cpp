/*
 * Runs the file back-end against a real scratch folder and checks what ends up on disk. Saves are
 * only queued by the caller and written by a background writer, so a test calls Flush() or
 * destroys the back-end before it reads a file back. The failure tests put a plain file or a
 * directory where the back-end wants to write, then take it away so that a retry can succeed. The
 * log is captured as well, because some outcomes show up only there.
 */
#include "save/file_saving_method.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "save/log_capture.h"
#include "save/save_manager.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// TearDown drops the back-end before the members are destroyed, so its writer is done while the
// scratch folder still exists.
class FileSavingMethodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = scratch_ / "File";
    backEnd = std::make_unique<FileSavingMethod>(folder.string());
  }
  void TearDown() override { backEnd.reset(); }
  // A missing file reads as an empty string, just like an empty one, so tests that care about the
  // difference ask fs::exists. Binary mode keeps the bytes exactly as written.
  std::string Read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  zv::test::ScratchFolder scratch_{"file-save"};
  fs::path folder;
  std::unique_ptr<FileSavingMethod> backEnd;
  LogCapture log;
};

TEST_F(FileSavingMethodTest, QueuedWritesLandInOrderThroughOneWriter) {
  // A large first write keeps the writer busy while the next two are queued.
  std::string big(8 << 20, 'x');
  backEnd->Save("A_First", big);
  backEnd->Save("A_First", "second");
  backEnd->Save("B_First", "{\"k\":\"中文\"}");
  backEnd->Flush();
  // All three saves must share one writer. If the two texts for A_First were written out of order,
  // the file would hold 8 MiB of x instead of "second".
  EXPECT_EQ(backEnd->writersStarted(), 1);
  EXPECT_EQ(Read("A_First"), "second");
  EXPECT_EQ(Read("B_First"), "{\"k\":\"中文\"}");  // UTF-8, no byte-order mark
  // No temporary file may be left in the folder once the queue is empty.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(FileSavingMethodTest, ASaveAfterTheWriterEndedStartsANewOne) {
  backEnd->Save("A_First", "1");
  backEnd->Flush();
  // The first Flush() let the writer run out of work, so this save needs a second one. A save that
  // relied on the ended writer would never reach the disk.
  backEnd->Save("A_First", "2");
  backEnd->Flush();
  EXPECT_EQ(backEnd->writersStarted(), 2);
  EXPECT_EQ(Read("A_First"), "2");
}

TEST_F(FileSavingMethodTest, LoadOfANeverWrittenCopyIsEmptyAndLeavesAnEmptyFile) {
  // Loading a missing copy creates it with zero bytes, so a file that exists does not prove that
  // anything was saved. The later save must still replace that empty file.
  EXPECT_EQ(backEnd->Load("Level_Third"), "");
  ASSERT_TRUE(fs::exists(folder / "Level_Third"));
  EXPECT_EQ(fs::file_size(folder / "Level_Third"), 0u);
  backEnd->Save("Level_Third", "text");
  backEnd->Flush();
  EXPECT_EQ(backEnd->Load("Level_Third"), "text");
}

TEST_F(FileSavingMethodTest, DeleteRemovesTheFileAndOnlyLogsAMissingOne) {
  backEnd->Save("A_First", "1");
  backEnd->Flush();
  // With the write permission taken away, Delete must still remove the file.
  fs::permissions(folder / "A_First", fs::perms::owner_read);
  backEnd->Delete("A_First");
  EXPECT_FALSE(fs::exists(folder / "A_First"));
  // The second call finds nothing to remove and must only log it, with the full path in the
  // message.
  backEnd->Delete("A_First");
  EXPECT_TRUE(log.HasInfo((folder / "A_First").string() + "文件不存在"));
}

TEST_F(FileSavingMethodTest, DestroyingTheBackEndFinishesItsQueue) {
  // There is no Flush() here on purpose: the destructor alone has to write out the queue, up to
  // the last of the 50 texts, "49".
  for (int i = 0; i < 50; ++i) backEnd->Save("A_First", std::to_string(i));
  backEnd.reset();
  EXPECT_EQ(Read("A_First"), "49");
}

TEST_F(FileSavingMethodTest, TheStoreReadsBackWhatAnEarlierBootWrote) {
  backEnd.reset();
  SaveManager::Init(std::make_unique<FileSavingMethod>(folder.string()));
  SaveManager::SaveValue("Level", "色彩感知", "{\"score\":7,\"isPass\":true,\"playCount\":1}");
  SaveManager::SaveValue("setting", "data", 1);
  // The second Init reads the files at once, so the queue has to be on disk before it.
  SaveManager::Flush();
  SaveManager::Init(std::make_unique<FileSavingMethod>(folder.string()));
  EXPECT_EQ(SaveManager::Load("Level", "色彩感知"),
            SaveManager::JsonData("{\"score\":7,\"isPass\":true,\"playCount\":1}"));
  EXPECT_EQ(SaveManager::Load("setting", "data"), SaveManager::JsonData(1));
  EXPECT_FALSE(log.HasAnyError());
  // The store's back-end is static and would otherwise outlive this test and its scratch folder.
  SaveManager::saveMethod.reset();
}

}  // namespace

namespace {

// Polls until the condition holds or the deadline passes (the writer retries on its own).
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  // The condition is checked before the deadline, so it is tried at least once however short the
  // wait is.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST_F(FileSavingMethodTest, AnUnwritableFolderIsReportedOnceAndNeverHoldsUpTheGame) {
  // The save folder's name is taken by a file: nothing can be written under it.
  backEnd.reset();
  // Only the parent is created, so that the next line can make a plain file under the folder's own
  // name.
  fs::create_directories(folder.parent_path());
  std::ofstream(folder, std::ios::binary) << "x";
  backEnd = std::make_unique<FileSavingMethod>(folder.string());
  // Twenty saves fail for the same reason, yet the log may grow by only two lines.
  for (int i = 0; i < 20; ++i) backEnd->Save("Level_First", std::to_string(i));
  backEnd->Flush();
  EXPECT_EQ(backEnd->UnwritableLocation(), folder.string() + "/");
  EXPECT_EQ(log.Count(), 2u);  // the folder, and the write's cause once
  backEnd.reset();             // closing does not wait for the retries
  fs::remove(folder);
}

TEST_F(FileSavingMethodTest, AFailedCopyIsRetriedAfterABackOffUnlessANewerTextCame) {
  // A directory with the copy's name makes the write of that one copy fail while the rest of the
  // folder stays writable.
  fs::create_directories(folder / "A_First");
  fs::create_directories(folder / "B_First");
  backEnd->Save("A_First", "old A");
  backEnd->Save("B_First", "old B");
  // Flush() returns although both writes failed: it does not wait for the retries.
  backEnd->Flush();
  EXPECT_FALSE(backEnd->UnwritableLocation().empty());
  EXPECT_EQ(backEnd->failedWrites(), 2);
  fs::remove(folder / "A_First");
  fs::remove(folder / "B_First");
  // This text takes the place of the waiting "old B". Were the old one kept for the retry, it
  // would overwrite the newer text a second later.
  backEnd->Save("B_First", "new B");
  backEnd->Flush();
  EXPECT_EQ(Read("B_First"), "new B");
  // The retry comes after a second, and writes only what no newer text replaced.
  EXPECT_TRUE(Eventually([&] { return Read("A_First") == "old A"; }, std::chrono::seconds(5)));
  EXPECT_TRUE(
      Eventually([&] { return backEnd->UnwritableLocation().empty(); }, std::chrono::seconds(5)));
  EXPECT_EQ(Read("B_First"), "new B");
}

TEST_F(FileSavingMethodTest, TheFolderStaysUnwritableWhileAnyCopyCannotBeSaved) {
  // A copy that cannot be written, then another that can: the player must still be told.
  fs::create_directories(folder / "A_First");
  backEnd->Save("A_First", "A");
  backEnd->Save("B_First", "B");
  backEnd->Flush();
  EXPECT_EQ(Read("B_First"), "B");
  EXPECT_EQ(backEnd->UnwritableLocation(), folder.string() + "/");
  // A further good write of B must not clear the report either, because A_First is still waiting.
  backEnd->Save("B_First", "B again");
  backEnd->Flush();
  EXPECT_EQ(backEnd->UnwritableLocation(), folder.string() + "/");
  // Once the last failed copy is written, the folder counts as writable again.
  fs::remove(folder / "A_First");
  EXPECT_TRUE(
      Eventually([&] { return backEnd->UnwritableLocation().empty(); }, std::chrono::seconds(5)));
  EXPECT_EQ(Read("A_First"), "A");
}

}  // namespace
