/*
 * Drives file reads and JSON parsing into their refusals. Table rows build one kind of path each,
 * read it through the checked reader and compare status, text and error; further tests go through
 * the callers above the reader, where a missing file is quiet and a folder is logged. The parser
 * test then feeds texts around the nesting limit to both JSON tree types.
 */
#include "platform/storage/checked_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/json/json_parse.h"
#include "platform/json/json_record.h"
#include "platform/storage/file_system.h"
#include "platform/storage/stored_settings.h"
#include "platform_test_support.h"

namespace zv::platform {
namespace {

namespace fs = std::filesystem;
using Status = CheckedFileRead::Status;

class CheckedFileReaderTest : public test::PlatformTest {};

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// One row: make puts something at the path (or nothing), then the read is judged. errorPart is
// looked at for refused rows, so Ok rows leave it empty.
struct ReadCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  Status status;
  const char* errorPart;
};

TEST_F(CheckedFileReaderTest, OnlyARegularFileWithinTheLimitIsRead) {
  const std::size_t limit = FileSizeLimit(FileKind::Save);
  // The limit itself passes and one byte more is refused. Opening a pipe for reading blocks until
  // a writer comes, and /dev/zero has no end, so a reader that did not check the kind first would
  // hang on those rows instead of failing them.
  const ReadCase cases[] = {
      {"regular", [](const std::string& p) { WriteFile(p, "{\"a\":1}"); }, Status::Ok, ""},
      {"empty", [](const std::string& p) { WriteFile(p, ""); }, Status::Ok, ""},
      {"missing", [](const std::string&) {}, Status::Missing, "does not exist"},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, Status::NotAFile,
       "a folder"},
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       Status::NotAFile, "a pipe"},
      {"device link", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       Status::NotAFile, "a device"},
      {"at the limit", [&](const std::string& p) { WriteFile(p, std::string(limit, 'x')); },
       Status::Ok, ""},
      {"over the limit", [&](const std::string& p) { WriteFile(p, std::string(limit + 1, 'x')); },
       Status::TooLarge, "bytes for save files"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own path, so what one row creates cannot change the next.
    const std::string path = Path(std::string("case-") + c.name);
    c.make(path);
    CheckedFileRead read = ReadCheckedFile(path, FileKind::Save);
    EXPECT_EQ(read.status, c.status);
    if (c.status == Status::Ok) {
      EXPECT_EQ(read.text.size(), fs::file_size(path));
    } else {
      // A refusal hands back no partial text, and its message has to hold both the path and the
      // reason.
      EXPECT_TRUE(read.text.empty());
      EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
      EXPECT_NE(read.error.find(c.errorPart), std::string::npos) << read.error;
    }
  }
}

TEST_F(CheckedFileReaderTest, FileSystemReadsLogAllButAMissingFile) {
  fs::create_directory(Path("folder"));
  EXPECT_EQ(FileSystem::ReadText(Path("folder")), std::nullopt);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(FileSystem::ReadText(Path("none")), std::nullopt);
  // Still one: the missing file returned nullopt like the folder did, but added no error.
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(CheckedFileReaderTest, StoredSettingsThatAreAFolderStartEmpty) {
  // The folder sits exactly where the settings file belongs, so Load meets something it cannot
  // read and has to carry on with no keys.
  fs::create_directory(StoredSettings::FilePath());
  StoredSettings::Load();
  EXPECT_FALSE(StoredSettings::HasKey("PlayerID"));
  EXPECT_FALSE(errors_.empty());
}

TEST(JsonParseTest, NestingBeyondTheLimitIsRefusedAndStringsDoNotCount) {
  // Builds balanced brackets: depth 2 with '[' and ']' gives "[[]]".
  auto nested = [](std::size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
  };
  struct Case {
    const char* name;
    std::string text;
    bool parses;
  };
  // The object row is refused because its braces count as a level too, putting the innermost array
  // at the limit plus one. The string rows have a real depth of 1; in the escaped one, a scanner
  // that took \" for the end of the string would count the 1000 braces after it.
  const Case cases[] = {
      {"at the limit", nested(kJsonDepthLimit, '[', ']'), true},
      {"one deeper", nested(kJsonDepthLimit + 1, '[', ']'), false},
      {"far deeper", nested(50000, '[', ']'), false},
      {"unclosed far deeper", std::string(50000, '['), false},
      {"objects",
       "{\"a\":" + std::string(kJsonDepthLimit, '[') + "1" + std::string(kJsonDepthLimit, ']') +
           "}",
       false},
      {"brackets in a string", "[\"" + std::string(1000, '[') + "\"]", true},
      {"escaped quote in a string", "[\"\\\"" + std::string(1000, '{') + "\"]", true},
      {"not JSON", "{\"a\":", false},
  };
  Log::SetQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Failure shows as a discarded value, not an exception, and both tree types must agree on each
    // text.
    EXPECT_EQ(!ParseJson<Json>(c.text).is_discarded(), c.parses);
    EXPECT_EQ(!ParseJson<nlohmann::json>(c.text).is_discarded(), c.parses);
  }
  // The loop uses EXPECT checks, which do not return early, so a failed row still reaches this
  // line and logging comes back for later tests.
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace zv::platform
