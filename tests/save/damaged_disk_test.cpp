#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/level_save_data.h"
#include "platform/storage/checked_file_reader.h"
#include "platform/storage/data_folder_lock.h"
#include "save/file_saving_method.h"
#include "save/log_capture.h"
#include "save/save_manager.h"
#include "support/game_process.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using Json = SaveManager::JsonData;

// The real store over a real folder whose copies a test damages the way a disk, a crash or
// a hostile hand can.
class DamagedDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = scratch_.path();
    fs::create_directories(folder);
  }
  void TearDown() override { SaveManager::saveMethod.reset(); }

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

  zv::test::ScratchFolder scratch_{"damaged-disk"};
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

// The index copies a start may find next to the progress and fourteen stored runs: each
// one hides the run history unless the store looks at the copies themselves.
struct IndexCase {
  const char* name;
  std::function<void()> write;
};

TEST_F(DamagedDiskTest, FilesWithCopiesAreFoundWhateverTheReadableIndexLists) {
  const IndexCase cases[] = {
      // The newest index copy (the one that lists History) damaged: the older one, from
      // before the first history was written, is read.
      {"newest index damaged, older one predates History",
       [this] {
         Write("AllFileName_First", Index(1));
         Write("AllFileName_Second", R"({"Level":null,"Hist)");
       }},
      {"valid index listing only Level", [this] { Write("AllFileName_First", Index(1)); }},
      // Crafted: valid, newest, and listing nothing at all.
      {"valid empty index with the newest stamp",
       [this] {
         Write("AllFileName_First", Index(1));
         Write("AllFileName_Second", R"({"TimeStamp_Irreplaceable":2})");
       }},
      {"no index at all", [] {}},
  };
  Json runs = Json::array();
  for (int i = 1; i <= 14; ++i) runs.push_back({{"score", i}});
  const Json fourteenRuns = Json(runs.dump());
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    Write("Level_First", LevelCopy(10, Record(5, true, 2)));
    Write("Level_Second", LevelCopy(20, Record(7, true, 3)));
    Json history = Json::object();
    history["Diamond"] = fourteenRuns;
    history["TimeStamp_Irreplaceable"] = 30;
    Write("History_First", history.dump());
    c.write();
    Boot();
    // Continue is offered with the newest progress, and the history buttons appear.
    EXPECT_TRUE(SaveManager::HasFile("Level"));
    EXPECT_EQ(Progress().score, 7);
    ASSERT_TRUE(SaveManager::HasFile("History"));
    EXPECT_EQ(SaveManager::Load("History", "Diamond"), fourteenRuns);
    // The next finished level adds to the history instead of replacing it, and the index
    // written with it lists both files from then on.
    EXPECT_TRUE(SaveManager::SaveValue("History", "Math", Json("one run")));
    SaveManager::Flush();
    Boot();
    EXPECT_EQ(SaveManager::Load("History", "Diamond"), fourteenRuns);
    EXPECT_EQ(SaveManager::Load("History", "Math"), Json("one run"));
    EXPECT_EQ(Progress().score, 7);
  }
}

TEST_F(DamagedDiskTest, EveryLevelCopyDamagedOffersNoContinueUntilTheNextRunIsSaved) {
  for (const DamageCase& c : kCopyDamage) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteProgress();
    Write("Level_Third", LevelCopy(30, Record(8, true, 4)));
    Write("Level_Forth", LevelCopy(40, Record(9, true, 5)));
    for (const char* copy : {"Level_First", "Level_Second", "Level_Third", "Level_Forth"})
      c.damage(folder / copy);
    Boot();
    // Nothing of the progress is left: continuing would lead to the opening dialogue.
    EXPECT_FALSE(SaveManager::HasFile("Level"));
    EXPECT_TRUE(log.HasError("Level数据已经崩溃"));
    // A new game's first result is kept and offered again (a folder in the copy's place
    // cannot be written over: the back-end reports and retries it, see its tests).
    EXPECT_TRUE(SaveManager::Save("Level", "Diamond", Json(Record(3, true, 1))));
    SaveManager::Flush();
    if (std::string(c.name) == "folder") continue;
    Boot();
    EXPECT_TRUE(SaveManager::HasFile("Level"));
    EXPECT_EQ(Progress().score, 3);
  }
}

TEST_F(DamagedDiskTest, TempsOfWritesCutShortAreRemovedAtTheNextStart) {
  WriteProgress();
  Write("Level_Third.tmp", R"({"Diamond":"half a wri)");
  Write("AllFileName_Second.tmp", "");
  Boot();
  EXPECT_FALSE(fs::exists(folder / "Level_Third.tmp"));
  EXPECT_FALSE(fs::exists(folder / "AllFileName_Second.tmp"));
  EXPECT_EQ(Progress().score, 7);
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

// The same damage met by the real game: files of the data folder (and a bundled document)
// that are not what they should be. Each start must end by itself, and a second game on
// the folder must be refused whatever stands in the lock's way.
namespace {

using zv::test::GameProcess;

class DamagedDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    data = scratch / "data";
    fs::create_directories(data);
    std::ofstream(scratch / "quit.zscript") << "frames 2\nquit\n";
  }
  // A start that plays two frames and quits, with the extra arguments.
  std::vector<std::string> QuickRun(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args{
        "--headless", "--mute",      "--seed",   "7",
        "--data-dir", data.string(), "--script", (scratch / "quit.zscript").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  // A copy of the game's content whose bundled notice document is a FIFO.
  fs::path ContentWithFifoNotice() const {
    const fs::path content = scratch / "content";
    fs::copy(fs::path(ZORVANE_TEST_SOURCE_DIR) / ".." / "content", content,
             fs::copy_options::recursive);
    fs::remove(content / "online" / "game_notice.json");
    EXPECT_EQ(::mkfifo((content / "online" / "game_notice.json").c_str(), 0644), 0);
    return content;
  }

  zv::test::ScratchFolder scratch{"damaged-folder"};
  fs::path data;
};

struct FolderCase {
  const char* name;
  const char* fifo;  // the file of the data folder that is a FIFO
};

TEST_F(DamagedDataFolder, AFifoInPlaceOfAFileNeverHangsTheStartOrTheExit) {
  const FolderCase cases[] = {{"analytics log", "analytics.jsonl"},
                              {"analytics config", "analytics_config.json"},
                              {"settings", "settings.json"}};
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    fs::create_directories(data);
    ASSERT_EQ(::mkfifo((data / c.fifo).c_str(), 0644), 0);
    GameProcess game(QuickRun(), scratch / "err.txt");
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.Wait(), 0) << game.Stderr();
  }
  // A bundled document that is a FIFO: the start reads on without it, and the game ends.
  fs::remove_all(data);
  fs::create_directories(data);
  GameProcess game(QuickRun({"--online-root", "bundled"}), scratch / "err.txt",
                   {"ZORVANE_CONTENT_DIR=" + ContentWithFifoNotice().string()});
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.Wait(), 0) << game.Stderr();
  EXPECT_NE(game.Stderr().find("game_notice.json"), std::string::npos) << game.Stderr();
}

struct LockCase {
  const char* name;
  std::function<void(const fs::path& lock)> plant;
};

TEST_F(DamagedDataFolder, ASecondGameIsRefusedWhateverStandsWhereTheLockFileWas) {
  const LockCase cases[] = {
      {"nothing", [](const fs::path&) {}},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a dangling link", [](const fs::path& p) { fs::create_symlink("no-such-target", p); }},
      {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    fs::create_directories(data);
    c.plant(data / "zorvane.lock");
    // The first game runs on until it is told to stop.
    GameProcess first({"--headless", "--mute", "--data-dir", data.string()}, scratch / "first.txt");
    ASSERT_TRUE(first.started());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!zv::platform::DataFolderLock::HeldByAnyone(data.string()) &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(zv::platform::DataFolderLock::HeldByAnyone(data.string())) << first.Stderr();
    GameProcess second(QuickRun(), scratch / "second.txt");
    EXPECT_EQ(second.Wait(), 2) << second.Stderr();
    EXPECT_NE(second.Stderr().find("another game is already running"), std::string::npos)
        << second.Stderr();
    EXPECT_EQ(first.Stop(), 0) << first.Stderr();
  }
}

TEST_F(DamagedDataFolder, AGameThatCannotLockItsFolderSaysSoAndWritesNothing) {
  // The data folder's path is taken by a file: nothing can be locked, nothing is written.
  const fs::path taken = scratch / "taken";
  std::ofstream(taken) << "not a folder";
  std::vector<std::string> args = QuickRun();
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--data-dir") args[i + 1] = taken.string();
  GameProcess game(args, scratch / "err.txt");
  EXPECT_EQ(game.Wait(), 2) << game.Stderr();
  EXPECT_NE(game.Stderr().find("cannot open the data folder"), std::string::npos) << game.Stderr();
  std::ifstream in(taken);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "not a folder");
}

}  // namespace
