/*
 * Exercises the save store on top of an in-memory back-end, so that the raw JSON and the order of
 * writes can be checked. Each file lives in up to four copies with the suffixes _First to _Forth,
 * written in turn and stamped with a time; an index with copies of its own lists the files. A test
 * saves through the store or plants copies in `storage`, then calls Boot() to act out a new start
 * over the same map. `save` shows the calls made since the last Boot().
 */
#include "save/save_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "save/log_capture.h"
#include "save/memory_save.h"
#include "save/save_record.h"
#include "services/date_time.h"

namespace {

using Json = SaveManager::JsonData;

struct Progress {
  int score = 0;
  bool isPass = false;
  int playCount = 0;
};
// The order of the fields here is the order in the stored text, and the defaults in the struct are
// what a missing member loads as.
SAVE_RECORD_FIELDS(Progress, score, isPass, playCount)

class SaveManagerTest : public ::testing::Test {
 protected:
  // Boots the store over `storage`, as the game does at every start.
  void Boot() {
    // The store takes ownership, so `save` is a borrowed pointer. Each Boot() points it at the new
    // back-end, whose call lists start empty, while `storage` carries the data across.
    auto backEnd = std::make_unique<MemorySave>(&storage);
    save = backEnd.get();
    SaveManager::Init(std::move(backEnd));
  }
  // A stored copy: the entries plus its time stamp.
  static std::string Copy(double stamp, int value) {
    Json j = Json::object();
    j["value"] = value;
    j["TimeStamp_Irreplaceable"] = stamp;
    return j.dump();
  }
  // In an index each file name is a key with a null value; only the stamp carries data.
  static std::string Index(double stamp, std::vector<std::string> names) {
    Json j = Json::object();
    for (auto& n : names) j[n] = nullptr;
    j["TimeStamp_Irreplaceable"] = stamp;
    return j.dump();
  }
  // Throws if the copy was never written, which fails the test.
  Json Stored(const std::string& name) { return Json::parse(storage.at(name)); }

  std::map<std::string, std::string> storage;
  MemorySave* save = nullptr;
  LogCapture log;
};

TEST_F(SaveManagerTest, FirstStartIsEmptyAndTheFirstSaveWritesFileThenIndex) {
  Boot();
  EXPECT_TRUE(SaveManager::allFileName.empty());
  EXPECT_TRUE(SaveManager::allFileMessage.empty());
  EXPECT_FALSE(log.HasAnyError());
  EXPECT_FALSE(SaveManager::HasFile("Level"));

  ASSERT_TRUE(SaveManager::SaveValue("Level", "色彩感知", "{\"score\":3}"));
  // The data first: a start cut short in between never leaves an index without its file.
  EXPECT_EQ(save->saved, (std::vector<std::string>{"Level_First", "AllFileName_First"}));

  Json index = Stored("AllFileName_First");
  ASSERT_TRUE(index.contains("Level"));
  EXPECT_TRUE(index["Level"].is_null());
  EXPECT_TRUE(index["TimeStamp_Irreplaceable"].is_number_float());
  Json level = Stored("Level_First");
  // The entry comes before the stamp, so the object keeps the order of insertion instead of
  // sorting its keys.
  EXPECT_EQ(level.begin().key(), "色彩感知");
  EXPECT_EQ(level["色彩感知"], "{\"score\":3}");
  EXPECT_TRUE(level["TimeStamp_Irreplaceable"].is_number_float());
  EXPECT_TRUE(SaveManager::HasFile("Level"));

  // The stamp: local clock milliseconds since 1970-01-01 08:00:00, fraction kept.
  const double now = static_cast<double>(DateTime::Now().ticks - 621356256000000000LL) / 10000.0;
  // Ticks are 100 ns long, so dividing by 10000 gives milliseconds. The slack of five seconds
  // covers the time between the save and this reading of the clock.
  EXPECT_NEAR(level["TimeStamp_Irreplaceable"].get<double>(), now, 5000.0);
}

// Which copy is read at boot, what is reported, and where the next write goes.
TEST_F(SaveManagerTest, ChoosesTheNewestIntactCopy) {
  // One row describes the four copies found at boot and what must follow from them. usingOld is
  // expected when a copy that exists is damaged but another can be read; crash when copies exist
  // and none can be read. Absent copies alone trigger neither.
  struct Case {
    const char* name;
    std::vector<std::optional<std::string>> copies;  // _First … _Forth; none = absent
    std::optional<int> value;                        // loaded entry, none = empty file
    const char* nextCopy;
    bool usingOld;
    bool crash;
    bool listed = true;  // an index entry without any copy names no file
  };
  // In the first row the stamps are 5, 9, 9 and 7: the third copy wins the tie, so value 3 is
  // loaded and the next write goes to F_Third. In the row with number texts, "12.5" beats 3 while
  // "nan" makes its copy damaged, so value 2 is loaded and the old-data notice is due.
  const std::vector<Case> cases = {
      {"tie goes to the later suffix",
       {Copy(5, 1), Copy(9, 2), Copy(9, 3), Copy(7, 4)},
       3,
       "F_Third",
       false,
       false},
      {"damaged copy is skipped",
       {Copy(5, 1), std::string("{\"value\":"), Copy(3, 3), std::nullopt},
       1,
       "F_First",
       true,
       false},
      {"copy without a stamp is damaged",
       {Copy(1, 1), std::string("{\"value\":9}"), std::nullopt, std::nullopt},
       1,
       "F_First",
       true,
       false},
      {"stamp that is not a number is damaged",
       {std::string(R"({"value":9,"TimeStamp_Irreplaceable":true})"), Copy(2, 2), std::nullopt,
        std::nullopt},
       2,
       "F_Second",
       true,
       false},
      {"stamp written as a number text counts, \"nan\" is damaged",
       {std::string(R"({"value":1,"TimeStamp_Irreplaceable":"nan"})"),
        std::string(R"({"value":2,"TimeStamp_Irreplaceable":"12.5"})"), Copy(3, 3), std::nullopt},
       2,
       "F_Second",
       true,
       false},
      {"a JSON array is damaged",
       {std::string("[1,2]"), std::nullopt, std::nullopt, Copy(1, 4)},
       4,
       "F_Forth",
       true,
       false},
      {"only the last copy exists",
       {std::nullopt, std::nullopt, std::nullopt, Copy(1, 4)},
       4,
       "F_Forth",
       false,
       false},
      // Nothing of the file is left to offer: it is not listed until written again.
      {"every copy damaged",
       {std::string("x"), std::nullopt, std::string("{}"), std::nullopt},
       std::nullopt,
       "F_First",
       false,
       true,
       false},
      {"no copy at all",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       std::nullopt,
       "F_First",
       false,
       false,
       false},
  };
  const char* suffixes[] = {"_First", "_Second", "_Third", "_Forth"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storage.clear();
    storage["AllFileName_First"] = Index(1, {"F"});
    for (int i = 0; i < 4; ++i)
      if (c.copies[i]) storage[std::string("F") + suffixes[i]] = *c.copies[i];
    int oldCount = 0, crashCount = 0;
    // The events fire during Boot(), so the handlers have to be in place before it. They are
    // removed right after, because they refer to counters that end with this round of the loop.
    auto oldId = SaveManager::usingOldFile.Add([&] { ++oldCount; });
    auto crashId = SaveManager::dataCrash.Add([&] { ++crashCount; });
    // A fresh capture for each row, so that a message from an earlier row cannot satisfy this one.
    LogCapture caseLog;
    Boot();
    SaveManager::usingOldFile.Remove(oldId);
    SaveManager::dataCrash.Remove(crashId);

    EXPECT_EQ(SaveManager::HasFile("F"), c.listed);
    auto value = SaveManager::Load("F", "value");
    if (c.value) {
      ASSERT_TRUE(value);
      EXPECT_EQ(*value, *c.value);
    } else {
      EXPECT_FALSE(value);
    }
    EXPECT_EQ(oldCount, c.usingOld ? 1 : 0);
    EXPECT_EQ(caseLog.HasInfo("F数据使用了旧数据"), c.usingOld);
    EXPECT_EQ(crashCount, c.crash ? 1 : 0);
    EXPECT_EQ(caseLog.HasError("F数据已经崩溃"), c.crash);

    save->saved.clear();
    SaveManager::SaveValue("F", "value", 100);
    if (c.listed) {
      EXPECT_EQ(save->saved, std::vector<std::string>{c.nextCopy});
    } else {
      // A file that was not listed has to enter the index as well. The index was read from its
      // _First copy and moves on to _Second.
      EXPECT_EQ(save->saved, (std::vector<std::string>{c.nextCopy, "AllFileName_Second"}));
    }
  }
}

TEST_F(SaveManagerTest, WritesRotateThroughTheFourCopiesAndTheNewestWinsAtBoot) {
  Boot();
  SaveManager::SaveValue("Level", "a", 0);
  // Value 0 went to Level_First and brought the index with it. Values 1, 2 and 3 fill the other
  // copies, 4 replaces Level_First and 5 replaces Level_Second. The index is written just once,
  // since the set of files does not change.
  for (int i = 1; i <= 5; ++i) SaveManager::SaveValue("Level", "a", i);
  std::vector<std::string> expected = {"Level_First", "AllFileName_First", "Level_Second",
                                       "Level_Third", "Level_Forth",       "Level_First",
                                       "Level_Second"};
  EXPECT_EQ(save->saved, expected);
  // Writes in quick succession still carry rising stamps, so the last one wins.
  EXPECT_LT(Stored("Level_First")["TimeStamp_Irreplaceable"].get<double>(),
            Stored("Level_Second")["TimeStamp_Irreplaceable"].get<double>());

  // Level_Second holds the highest stamp, so 5 is loaded from it, and the first write after the
  // boot goes into that same copy again.
  Boot();
  EXPECT_EQ(SaveManager::Load("Level", "a"), Json(5));
  save->saved.clear();
  SaveManager::SaveValue("Level", "a", 6);
  SaveManager::SaveValue("Other", "b", 1);
  // The file's first write replaces the newest copy; the index moves past its newest.
  EXPECT_EQ(save->saved,
            (std::vector<std::string>{"Level_Second", "Other_First", "AllFileName_Second"}));
}

TEST_F(SaveManagerTest, IndexKeepsItsOrderAndTheStampPosition) {
  // Written by hand because Index() puts the stamp last, while here it stands between two files.
  storage["AllFileName_First"] = R"({"Level":null,"TimeStamp_Irreplaceable":1.5,"setting":null})";
  storage["Level_First"] = Copy(1, 1);
  storage["setting_First"] = Copy(1, 2);
  Boot();
  // The stamp's key is kept in the list of names like a file, which is how its position survives
  // the next write of the index.
  EXPECT_EQ(SaveManager::allFileName,
            (std::vector<std::string>{"Level", "TimeStamp_Irreplaceable", "setting"}));
  EXPECT_EQ(SaveManager::Load("setting", "value"), Json(2));
  SaveManager::SaveValue("New", "k", 1);
  Json index = Stored("AllFileName_Second");
  std::vector<std::string> keys;
  for (auto it = index.begin(); it != index.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Level", "TimeStamp_Irreplaceable", "setting", "New"}));
}

TEST_F(SaveManagerTest, DeleteFileForgetsTheFileAndRemovesEveryCopy) {
  Boot();
  SaveManager::SaveValue("Level", "a", 1);
  SaveManager::SaveValue("Level", "a", 2);
  SaveManager::SaveValue("setting", "data", 1);
  // This is the third index write: the first saves of Level and of setting made the other two, and
  // the second save of Level made none. That is why the result is looked up in AllFileName_Third.
  SaveManager::DeleteFile("Level");
  EXPECT_FALSE(SaveManager::Load("Level", "a"));
  EXPECT_FALSE(SaveManager::HasFile("Level"));
  // All four names are deleted, although only two copies were ever written.
  EXPECT_EQ(save->deleted, (std::vector<std::string>{"Level_First", "Level_Second", "Level_Third",
                                                     "Level_Forth"}));
  Json index = Stored("AllFileName_Third");
  EXPECT_FALSE(index.contains("Level"));
  EXPECT_TRUE(index.contains("setting"));

  Boot();
  EXPECT_FALSE(SaveManager::HasFile("Level"));
  EXPECT_EQ(SaveManager::Load("setting", "data"), Json(1));

  // Deleting a file the store does not know only leaves a line in the log.
  SaveManager::DeleteFile("Nothing");
  EXPECT_TRUE(log.HasInfo("存档中没有Nothing文件"));
}

TEST_F(SaveManagerTest, RecordsAreStoredAsJsonTextInAString) {
  Boot();
  SaveManager::SaveObject("Level", "色彩感知", Progress{12, true, 3});
  // The record is turned into JSON text first and that text is stored as a string, so the entry
  // has to be parsed a second time to get at its fields.
  Json entry = Stored("Level_First")["色彩感知"];
  ASSERT_TRUE(entry.is_string());
  EXPECT_EQ(entry.get<std::string>(), R"({"score":12,"isPass":true,"playCount":3})");

  Boot();
  auto loaded = SaveManager::LoadObject<Progress>("Level", "色彩感知");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->score, 12);
  EXPECT_TRUE(loaded->isPass);
  EXPECT_EQ(loaded->playCount, 3);
}

TEST_F(SaveManagerTest, LoadObjectYieldsNoneForAbsentClearedOrUnreadableEntries) {
  Boot();
  SaveManager::SaveValue("Level", "bad", "{not json");
  SaveManager::SaveValue("Level", "partial", R"({"score":4,"extra":1})");
  SaveManager::SaveObject("Level", "cleared", Progress{1, true, 1});
  // Clearing keeps the key with a null value. Load() therefore still finds an entry, while
  // LoadObject() treats it like an absent one.
  SaveManager::ClearObject("Level", "cleared");

  EXPECT_FALSE(SaveManager::LoadObject<Progress>("Nope", "x"));
  EXPECT_FALSE(SaveManager::LoadObject<Progress>("Level", "missing"));
  EXPECT_FALSE(SaveManager::LoadObject<Progress>("Level", "cleared"));
  EXPECT_TRUE(SaveManager::Load("Level", "cleared")->is_null());
  EXPECT_FALSE(SaveManager::LoadObject<Progress>("Level", "bad"));
  // The missing members keep their defaults and the unknown "extra" is ignored.
  auto partial = SaveManager::LoadObject<Progress>("Level", "partial");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->score, 4);
  EXPECT_FALSE(partial->isPass);
}

TEST_F(SaveManagerTest, ATextThatCannotBeWrittenIsReportedAndNothingIsStored) {
  Boot();
  SaveManager::SaveValue("Level", "a", 1);
  save->saved.clear();
  // These two bytes are not valid UTF-8, so the JSON library cannot write them out as text.
  EXPECT_FALSE(SaveManager::SaveValue("Level", "b", std::string("\xff\xfe")));
  EXPECT_TRUE(save->saved.empty());
  SaveManager::SaveValue("Level", "b", 2);
  // The refused save did not use up a turn: the first save took Level_First, so this one lands in
  // Level_Second.
  EXPECT_EQ(save->saved, std::vector<std::string>{"Level_Second"});
}

TEST_F(SaveManagerTest, ImportWritesEveryEntryOfEveryFile) {
  Boot();
  SaveManager::SaveValue("Level", "a", 1);
  SaveManager::SaveValue("setting", "data", "x");
  ASSERT_TRUE(SaveManager::Import("ignored"));
  // The entries of both files sit side by side in one object under their own keys, without the
  // names of the files they came from.
  Json all = Stored("GameData_First");
  EXPECT_EQ(all["a"], 1);
  EXPECT_EQ(all["data"], "x");
  // The same text is also stored once under a plain name that has no copy suffix.
  EXPECT_EQ(storage.at("游戏数据"), storage.at("GameData_First"));
  ASSERT_TRUE(SaveManager::Import("ignored"));
  // The copies of GameData rotate too, so a second import goes to the next one.
  EXPECT_TRUE(storage.count("GameData_Second"));
}

TEST(SaveSuffix, NextWrapsAfterTheFourth) {
  EXPECT_EQ(SaveManager::SetSaveEnumSuffixNext(SaveFileNumSuffix::_First),
            SaveFileNumSuffix::_Second);
  // Four copies make a full round, so the fourth is followed by the first.
  EXPECT_EQ(SaveManager::SetSaveEnumSuffixNext(SaveFileNumSuffix::_Forth),
            SaveFileNumSuffix::_First);
}

}  // namespace

namespace {

// When no copy of the index can be read, the store goes by the names the back-end lists, strips
// the suffixes and loads the newest readable copy of each file.
TEST_F(SaveManagerTest, WithoutAReadableIndexTheFilesAreFoundByTheirCopies) {
  struct Case {
    const char* name;
    std::optional<std::string> index;
  };
  const Case cases[] = {
      {"index deleted", std::nullopt},
      {"index damaged", std::string("{\"Level\":nu")},
      {"index without a stamp", std::string("{\"Level\":null}")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storage.clear();
    if (c.index) storage["AllFileName_First"] = *c.index;
    storage["Level_First"] = Copy(3, 7);
    storage["Level_Second"] = Copy(4, 8);
    storage["setting_Third"] = Copy(2, 1);
    // This copy is intact and has the highest stamp of all, yet it must not be listed as a file:
    // it is the name that Import writes to.
    storage["GameData_First"] = Copy(9, 9);
    // A name whose only copy cannot be read is not listed either.
    storage["Broken_First"] = "not json";
    Boot();
    EXPECT_TRUE(SaveManager::HasFile("Level"));
    EXPECT_EQ(SaveManager::Load("Level", "value"), Json(8));
    // One copy is enough, even when it is not the first.
    EXPECT_EQ(SaveManager::Load("setting", "value"), Json(1));
    EXPECT_FALSE(SaveManager::HasFile("GameData"));
    EXPECT_FALSE(SaveManager::HasFile("Broken"));

    // The next write puts the found files back in the index, after the data.
    save->saved.clear();
    SaveManager::SaveValue("Level", "value", 9);
    // Level was loaded from Level_Second, stamp 4 against 3, so that copy is replaced. The index
    // had no readable copy to continue from and starts at _First.
    EXPECT_EQ(save->saved, (std::vector<std::string>{"Level_Second", "AllFileName_First"}));
    Json index = Stored("AllFileName_First");
    EXPECT_TRUE(index.contains("Level"));
    EXPECT_TRUE(index.contains("setting"));
    Boot();
    EXPECT_EQ(SaveManager::Load("Level", "value"), Json(9));
  }
}

TEST_F(SaveManagerTest, ARecordKeepsItsReadableMembersAndAnUnusableOneComesFromAnOlderCopy) {
  // Like Copy(), but the entry is a record's text, as SaveObject() would store it.
  auto level = [](double stamp, const std::string& record) {
    Json j = Json::object();
    j["色彩感知"] = record;
    j["TimeStamp_Irreplaceable"] = stamp;
    return j.dump();
  };
  struct Case {
    const char* name;
    std::string newest;
    Progress expected;
    bool fromOlder;
  };
  // With one wrong member, score falls back to its default 0 and the other two are kept. With no
  // usable member at all, the whole record comes from the older copy: 3, true, 2. The last row is
  // clamped to the ends of an int; the lower end is written as a subtraction because 2147483648
  // does not fit in an int.
  const Case cases[] = {
      {"one wrong member", R"({"score":"5","isPass":true,"playCount":4})", {0, true, 4}, false},
      {"every member wrong", R"({"score":"5","isPass":"yes","playCount":[1]})", {3, true, 2}, true},
      {"not an object", R"([5,true,4])", {3, true, 2}, true},
      {"not JSON", R"({"score":)", {3, true, 2}, true},
      {"numbers beyond an int are held at its ends",
       R"({"score":1e30,"isPass":true,"playCount":-99999999999})",
       {2147483647, true, -2147483647 - 1},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storage.clear();
    storage["AllFileName_First"] = Index(1, {"Level"});
    storage["Level_First"] = level(10, R"({"score":3,"isPass":true,"playCount":2})");
    // Stamp 20 beats 10, so this copy is the one loaded and Level_First is the older one to fall
    // back on.
    storage["Level_Second"] = level(20, c.newest);
    Boot();
    auto loaded = SaveManager::LoadObject<Progress>("Level", "色彩感知");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->score, c.expected.score);
    EXPECT_EQ(loaded->isPass, c.expected.isPass);
    EXPECT_EQ(loaded->playCount, c.expected.playCount);
    // A record taken from an older copy is written back with the file's next write, so the
    // rotation cannot wear the older copies out before it is.
    SaveManager::SaveValue("Level", "other", 1);
    Boot();
    auto again = SaveManager::LoadObject<Progress>("Level", "色彩感知");
    ASSERT_TRUE(again);
    if (c.fromOlder) {
      EXPECT_EQ(again->score, 3);
    }
  }
}

}  // namespace

namespace {

TEST_F(SaveManagerTest, ThePlayerIsToldOncePerStartThatProgressCannotBeSaved) {
  Boot();
  EXPECT_FALSE(SaveManager::TakeCannotSaveTip());
  // Setting this stands for a back-end whose writes fail; no real write has to go wrong.
  save->unwritable = "/games/zorvane/File/";
  std::optional<std::string> tip = SaveManager::TakeCannotSaveTip();
  ASSERT_TRUE(tip);
  EXPECT_NE(tip->find("无法保存进度"), std::string::npos) << *tip;
  EXPECT_NE(tip->find("/games/zorvane/File"), std::string::npos) << *tip;
  // The location is still unwritable, but the player has already been told in this start.
  EXPECT_FALSE(SaveManager::TakeCannotSaveTip());
  Boot();
  // The new back-end reports no trouble until told to, so it is set again. The tip comes back
  // because Boot() starts a new run.
  save->unwritable = "/games/zorvane/File/";
  EXPECT_TRUE(SaveManager::TakeCannotSaveTip());
}

}  // namespace
