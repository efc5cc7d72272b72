/*
 * Checks file access, the choice of data folder and the key-value settings store on a real disk.
 * The fixture points the data path at a fresh folder and reloads the settings before each test, so
 * nothing carries over in the static store. It also collects logged errors, and several tests
 * count them to tell a reported failure from an ordinary answer. Settings change in memory first,
 * reach the file at the end of a frame or on Save, and are read back with Load.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/storage/data_paths.h"
#include "platform/storage/file_system.h"
#include "platform/storage/stored_settings.h"
#include "platform_test_support.h"

namespace zv::platform {
namespace {

using FileSystemTest = test::PlatformTest;
using StoredSettingsTest = test::PlatformTest;

// Setting the path creates missing parents too: neither a nor a/b exists beforehand. Dropping the
// slash lets callers append "/name" without doubling it.
TEST_F(FileSystemTest, DataFolderIsCreatedAndKeptWithoutTrailingSlash) {
  const std::string nested = Path("a/b") + "/";
  DataPaths::SetPersistentDataPath(nested);
  EXPECT_EQ(DataPaths::PersistentDataPath(), Path("a/b"));
  EXPECT_TRUE(FileSystem::IsDirectory(Path("a/b")));
}

// An empty path selects the default, a zorvane folder below XDG_DATA_HOME.
TEST_F(FileSystemTest, DefaultDataFolderFollowsTheUserDataDirectory) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. The environment
  // belongs to the whole process, so it is put back for later tests, and unset again if it was
  // unset before.
  const std::string before = saved != nullptr ? saved : "";
  ::setenv("XDG_DATA_HOME", Path("xdg").c_str(), 1);
  DataPaths::SetPersistentDataPath("");
  EXPECT_EQ(DataPaths::PersistentDataPath(), Path("xdg/zorvane"));
  EXPECT_TRUE(FileSystem::IsDirectory(Path("xdg/zorvane")));
  if (saved != nullptr) {
    ::setenv("XDG_DATA_HOME", before.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

// Going from 10000 bytes to 5 would leave a long tail of x if the file were overwritten in place.
// The listing holds one name, so the temporary is gone as well.
TEST_F(FileSystemTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  const std::string file = Path("sub/dir/data.txt");
  ASSERT_TRUE(FileSystem::WriteAtomic(file, std::string(10000, 'x')));
  ASSERT_TRUE(FileSystem::WriteAtomic(file, "short"));
  EXPECT_EQ(FileSystem::ReadText(file), "short");
  EXPECT_EQ(FileSystem::ListFiles(Path("sub/dir")), std::vector<std::string>{"data.txt"});

  // Zero bytes and both line-end characters must survive, so the data is neither treated as a C
  // string nor translated as text.
  const std::vector<std::uint8_t> bytes = {0, 255, 10, 13, 0};
  ASSERT_TRUE(FileSystem::WriteAtomic(file, bytes));
  EXPECT_EQ(FileSystem::ReadBytes(file), bytes);
}

TEST_F(FileSystemTest, FailedAtomicWriteIsReportedAndLeavesNoTemporary) {
  // A folder in the way makes the final rename fail after the data was written.
  const std::string folder = Path("folder");
  // The inner folder keeps the target from being empty, and the later check on it shows that the
  // failed write removed nothing.
  ASSERT_TRUE(FileSystem::MakeDirectories(folder + "/inner"));
  EXPECT_FALSE(FileSystem::WriteAtomic(folder, "new"));
  EXPECT_TRUE(FileSystem::IsDirectory(folder + "/inner"));
  EXPECT_TRUE(FileSystem::ListFiles(dir_.string()).empty());
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(FileSystemTest, MissingFilesAreOrdinaryAnswers) {
  EXPECT_EQ(FileSystem::ReadText(Path("none")), std::nullopt);
  EXPECT_FALSE(FileSystem::Exists(Path("none")));
  // Deleting what is not there succeeds, because the result asked for already holds.
  EXPECT_TRUE(FileSystem::Delete(Path("none")));
  EXPECT_TRUE(FileSystem::ListFiles(Path("no-folder")).empty());
  // Only the listing of a missing folder is worth an error line.
  EXPECT_EQ(errors_.size(), 1u);
}

// The files are written as b, then a, so the listing's order must come from sorting. The folder c
// is empty, so Delete refuses it for being a folder and not for its contents.
TEST_F(FileSystemTest, ListsOnlyFilesSortedAndDeletesNoFolders) {
  FileSystem::WriteAtomic(Path("b"), "1");
  FileSystem::WriteAtomic(Path("a"), "2");
  FileSystem::MakeDirectories(Path("c"));
  EXPECT_EQ(FileSystem::ListFiles(dir_.string()), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(FileSystem::Delete(Path("c")));
  EXPECT_TRUE(FileSystem::IsDirectory(Path("c")));
  EXPECT_TRUE(FileSystem::Delete(Path("a")));
  EXPECT_FALSE(FileSystem::Exists(Path("a")));
}

// Each forbidden character becomes one underscore, so the five after z give five. A name of only
// dots gets a prefix, as it would otherwise mean the folder itself or its parent. In
// "../../etc/passwd" the dots can stay, because without slashes they are just part of one name.
TEST_F(FileSystemTest, SafeFileNameStaysInsideItsFolder) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"Plain App", "Plain App"},
      {"a/b\\c", "a_b_c"},
      {"..", "_.."},
      {".", "_."},
      {"", "_"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"x:y*z?\"<>|", "x_y_z_____"},
      {"line\nbreak", "line_break"},
      {"游戏", "游戏"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileSystem::SafeFileName(c.in), c.out) << c.in;
    // Taking the last path component must return the whole name, which proves that no separator is
    // left in it.
    EXPECT_EQ(std::filesystem::path(FileSystem::SafeFileName(c.in)).filename().string(),
              FileSystem::SafeFileName(c.in));
  }
  // Long names are cut below the file-system limit without splitting a character.
  std::string longName;
  // Each character takes three bytes in UTF-8, so the input has 300. A cut at exactly 200 would
  // split one; the longest whole cut is 198 bytes, or 66 characters.
  for (int i = 0; i < 100; ++i) longName += "字";
  const std::string cut = FileSystem::SafeFileName(longName);
  EXPECT_LE(cut.size(), 200u);
  EXPECT_EQ(cut.size() % 3, 0u);
}

// A key holds either text or an integer. Reading it as the other kind gives the caller's default,
// with no conversion, and writing the other kind replaces the old value.
TEST_F(StoredSettingsTest, KeepsStringsAndIntegersByKeyOfOneKind) {
  StoredSettings::SetString("PlayerID", "abc");
  StoredSettings::SetInt("EndAd", 1);
  EXPECT_EQ(StoredSettings::GetString("PlayerID"), "abc");
  EXPECT_EQ(StoredSettings::GetInt("EndAd"), 1);
  EXPECT_EQ(StoredSettings::GetInt("PlayerID", 7), 7);
  EXPECT_EQ(StoredSettings::GetString("EndAd", "none"), "none");
  EXPECT_EQ(StoredSettings::GetInt("missing", -3), -3);

  StoredSettings::SetInt("PlayerID", 5);  // replaces the text
  EXPECT_EQ(StoredSettings::GetString("PlayerID", "gone"), "gone");
  EXPECT_EQ(StoredSettings::GetInt("PlayerID"), 5);

  StoredSettings::DeleteKey("PlayerID");
  EXPECT_FALSE(StoredSettings::HasKey("PlayerID"));
  EXPECT_TRUE(StoredSettings::HasKey("EndAd"));
  StoredSettings::DeleteAll();
  EXPECT_FALSE(StoredSettings::HasKey("EndAd"));
}

TEST_F(StoredSettingsTest, ChangesReachTheDiskAtTheEndOfTheFrame) {
  StoredSettings::SetString("name", "玩家");
  StoredSettings::SetInt("disableBanner", 1);
  // Setting a value does not touch the disk, so many changes in one frame can share a single
  // write.
  EXPECT_FALSE(FileSystem::Exists(StoredSettings::FilePath()));
  Engine::Instance().Frame(1.0 / 60.0);
  ASSERT_TRUE(FileSystem::Exists(StoredSettings::FilePath()));

  StoredSettings::SetString("name", "changed, not saved");
  StoredSettings::Load();  // drops what was not written yet
  EXPECT_EQ(StoredSettings::GetString("name"), "玩家");
  EXPECT_EQ(StoredSettings::GetInt("disableBanner"), 1);

  StoredSettings::DeleteKey("name");
  // Save writes at once, without a frame, so the deletion must survive the reload that follows.
  StoredSettings::Save();
  StoredSettings::Load();
  EXPECT_FALSE(StoredSettings::HasKey("name"));
  EXPECT_TRUE(errors_.empty());
}

// The three texts are JSON cut short, valid JSON that is not an object, and bytes that are not
// JSON at all.
TEST_F(StoredSettingsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  const std::string damaged[] = {"{\"a\": 1,", "[1, 2]", "\x01\x02garbage"};
  for (const std::string& text : damaged) {
    // Each round starts from an empty folder, which setting the path creates again, and from no
    // errors, so the counts below belong to one text.
    std::filesystem::remove_all(dir_);
    DataPaths::SetPersistentDataPath(dir_.string());
    errors_.clear();
    ASSERT_TRUE(FileSystem::WriteAtomic(StoredSettings::FilePath(), text));
    StoredSettings::Load();
    // This also catches stale memory: from the second round on, the store still held a = 2 before
    // Load.
    EXPECT_FALSE(StoredSettings::HasKey("a")) << text;
    ASSERT_EQ(errors_.size(), 1u) << text;
    EXPECT_NE(errors_[0].find("damaged"), std::string::npos);

    const auto files = FileSystem::ListFiles(dir_.string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].starts_with("settings.json.damaged-"));
    // The user's damaged data is kept byte for byte under the new name, and the original name is
    // free for the next save.
    EXPECT_EQ(FileSystem::ReadText(Path(files[0])), text);

    StoredSettings::SetInt("a", 2);
    StoredSettings::Save();
    StoredSettings::Load();
    EXPECT_EQ(StoredSettings::GetInt("a"), 2);
  }
}

// One bad value does not condemn the file: s and i load normally. The fraction, the object and the
// null are of other kinds, and 99999999999 is whole but far above 2147483647, the largest 32-bit
// integer. Each of the four is reported by its own error line.
TEST_F(StoredSettingsTest, ValuesOfOtherKindsInTheFileAreDroppedOneByOne) {
  ASSERT_TRUE(FileSystem::WriteAtomic(
      StoredSettings::FilePath(),
      R"({"s": "text", "i": -4, "f": 1.5, "big": 99999999999, "o": {}, "n": null})"));
  StoredSettings::Load();
  EXPECT_EQ(StoredSettings::GetString("s"), "text");
  EXPECT_EQ(StoredSettings::GetInt("i"), -4);
  for (const char* key : {"f", "big", "o", "n"}) EXPECT_FALSE(StoredSettings::HasKey(key)) << key;
  EXPECT_EQ(errors_.size(), 4u);
}

}  // namespace
}  // namespace zv::platform
