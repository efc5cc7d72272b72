/*
 * Boots the save store over a real temporary folder holding copies that are missing, malformed or
 * not even regular files, and checks which state of the progress survives. Tests write the index
 * and stamped copies by hand, call Boot so that the store reads them, then ask for the record or
 * for the file's presence. Tests that go on to save flush and boot again, so the value they read
 * back has been through the folder. The store's back-end is static and outlives a test, so
 * TearDown resets it before removing the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/level_save_data.h"
#include "platform/storage/checked_file_reader.h"
#include "save/file_saving_method.h"
#include "save/log_capture.h"
#include "save/save_manager.h"

namespace fs = std::filesystem;

namespace {

using Json = SaveManager::JsonData;

// The real store over a real folder whose copies a test damages the way a disk, a crash or
// a hostile hand can.
class DamagedDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder.
    folder = fs::temp_directory_path() /
             ("zorvane-damaged-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    SaveManager::saveMethod.reset();
    fs::remove_all(folder);
  }

  void Boot() {
    // The old back-end goes first: its destruction finishes its queue, so the new one reads
    // settled files.
    SaveManager::saveMethod.reset();
    SaveManager::Init(std::make_unique<FileSavingMethod>(folder.string()));
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  static std::string Record(int score, bool isPass, int playCount) {
    LevelSaveData data{score, isPass, playCount};
    return data.ToJsonText();
  }
  // The record goes in as a string, not as a nested object, so its JSON text is escaped inside the
  // copy's own JSON text. The stamp decides which copy counts as newest.
  static std::string LevelCopy(double stamp, const std::string& record) {
    Json j = Json::object();
    j["Diamond"] = record;
    j["TimeStamp_Irreplaceable"] = stamp;
    return j.dump();
  }
  // The index names files by its keys, with null as their value; the stamp is one more key beside
  // them.
  static std::string Index(double stamp) {
    Json j = Json::object();
    j["Level"] = nullptr;
    j["TimeStamp_Irreplaceable"] = stamp;
    return j.dump();
  }
  // Two intact states of the progress: the older in _First, the newer in _Second.
  void WriteProgress() {
    Write("AllFileName_First", Index(1));
    Write("Level_First", LevelCopy(10, Record(5, true, 2)));
    Write("Level_Second", LevelCopy(20, Record(7, true, 3)));
  }
  // A record that cannot be loaded reads as the defaults, so score 0 means nothing came back. The
  // intact copies use 5 and 7 to stay distinct from that.
  LevelSaveData Progress() {
    return SaveManager::LoadObject<LevelSaveData>("Level", "Diamond").value_or(LevelSaveData{});
  }

  fs::path folder;
  LogCapture log;
};

using Damage = std::function<void(const fs::path& copy)>;

// Whatever holds the name is removed first, so the text lands in a new regular file.
void Replace(const fs::path& copy, const std::string& text) {
  fs::remove_all(copy);
  std::ofstream(copy, std::ios::binary) << text;
}

struct DamageCase {
  const char* name;
  Damage damage;
};

// The two damages that write a stamp of their own use 99, above the 10 and 20 of the intact
// copies. A store that accepted such a copy would prefer it, and the test would fail.
const DamageCase kCopyDamage[] = {
    {"folder",
     [](const fs::path& p) {
       fs::remove(p);
       fs::create_directory(p);
     }},
    {"fifo",
     [](const fs::path& p) {
       // Opening a fifo for reading normally blocks until a writer appears, so a loader that
       // simply opened it would hang.
       fs::remove(p);
       ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
     }},
    {"device link",
     [](const fs::path& p) {
       // /dev/zero has no end, so a loader that read up to the end of the file would never finish.
       fs::remove(p);
       fs::create_symlink("/dev/zero", p);
     }},
    {"over the size limit",
     [](const fs::path& p) {
       // The padding alone is as long as the limit, so the JSON around it pushes the file over,
       // while the text itself stays valid.
       Replace(p, "{\"TimeStamp_Irreplaceable\":99,\"pad\":\"" +
                      std::string(zv::platform::FileSizeLimit(zv::platform::FileKind::Save), 'x') +
                      "\"}");
     }},
    {"deep nesting",
     [](const fs::path& p) {
       // The brackets balance, so the text is well formed and only its depth of 20000 arrays is
       // the problem.
       Replace(p, "{\"TimeStamp_Irreplaceable\":99,\"x\":" + std::string(20000, '[') +
                      std::string(20000, ']') + "}");
     }},
    {"truncated",
     [](const fs::path& p) {
       // The whole text is read before Replace removes the file. The first half lacks the closing
       // brace, so it cannot parse.
       std::ifstream in(p, std::ios::binary);
       std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
       Replace(p, text.substr(0, text.size() / 2));
     }},
    {"not an object", [](const fs::path& p) { Replace(p, "[99]"); }},
};

TEST_F(DamagedDiskTest, ADamagedNewestCopyFallsBackToTheOlderStateAndStaysWritable) {
  for (const DamageCase& c : kCopyDamage) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteProgress();
    c.damage(folder / "Level_Second");
    Boot();
    LevelSaveData kept = Progress();
    // The damaged _Second held 7 and 3, so 5 and 2 can only come from _First.
    EXPECT_EQ(kept.score, 5);
    EXPECT_EQ(kept.playCount, 2);
    EXPECT_TRUE(log.HasInfo("Level数据使用了旧数据"));
    // The next run is recorded and read back after a restart.
    EXPECT_TRUE(SaveManager::Save("Level", "Diamond", Json(Record(9, true, 3))));
    SaveManager::Flush();
    Boot();
    EXPECT_EQ(Progress().score, 9);
  }
}

TEST_F(DamagedDiskTest, EveryCopyDamagedStartsEmptyWithTheCrashReported) {
  for (const DamageCase& c : kCopyDamage) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteProgress();
    c.damage(folder / "Level_First");
    c.damage(folder / "Level_Second");
    Boot();
    EXPECT_EQ(Progress().score, 0);
    EXPECT_TRUE(log.HasError("Level数据已经崩溃"));
  }
}

TEST_F(DamagedDiskTest, ProgressStaysVisibleWhenTheOnlyIndexCopyIsLostOrDamaged) {
  // Deletion joins the list for the index alone: losing its single copy must not hide the data
  // copies.
  std::vector<DamageCase> cases(std::begin(kCopyDamage), std::end(kCopyDamage));
  cases.push_back({"deleted", [](const fs::path& p) { fs::remove(p); }});
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteProgress();
    c.damage(folder / "AllFileName_First");
    Boot();
    // The title offers to continue, and continuing shows the newest progress.
    EXPECT_TRUE(SaveManager::HasFile("Level"));
    // Both data copies are intact here, and stamp 20 in _Second beats stamp 10 in _First.
    EXPECT_EQ(Progress().score, 7);
    EXPECT_TRUE(SaveManager::Save("Level", "Diamond", Json(Record(8, true, 4))));
    SaveManager::Flush();
    Boot();
    EXPECT_EQ(Progress().score, 8);
  }
}

TEST_F(DamagedDiskTest, AnIndexListingAFileThatWasNeverWrittenOffersNoProgress) {
  // A first start killed after the index and before the data (as older builds wrote them).
  Write("AllFileName_First", Index(1));
  Boot();
  // A name in the index is not enough: without a copy behind it the file does not count as
  // present, and its absence is not logged as an error.
  EXPECT_FALSE(SaveManager::HasFile("Level"));
  EXPECT_FALSE(log.HasAnyError());
}

TEST_F(DamagedDiskTest, AWrongTypedMemberCostsOnlyThatMember) {
  Write("AllFileName_First", Index(1));
  // The score is a text here. It is not converted to 5 but left at its default of 0, while the
  // other two members are kept.
  Write("Level_First", LevelCopy(10, R"({"score":"5","isPass":true,"playCount":3})"));
  Boot();
  LevelSaveData kept = Progress();
  EXPECT_EQ(kept.score, 0);
  EXPECT_TRUE(kept.isPass);
  EXPECT_EQ(kept.playCount, 3);
}

}  // namespace
