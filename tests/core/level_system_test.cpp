/*
 * Checks the level catalogue from parsing to unlocking: level data and stored progress go in
 * through Init, and LevelEnd writes a run back to the store, the total and the statistics. The
 * total feeds the unlock rules, together with whether the preceding level was passed. Stored
 * entries must be in place before Init, because that is when they are read. Several tests instead
 * overwrite an item's record or the total directly, to reach a state without playing up to it.
 */
#include "core/level_system.h"

#include <algorithm>

#include "core_test_env.h"
#include "save/log_capture.h"
#include "services/multilang_manager.h"

namespace coretest {
namespace {

// Seven elements: three usable levels, a repeated "A", an empty name, a missing name and a bare
// number. B needs a total of 10 and A passed; C names A as its preceding level but sets no score.
constexpr const char* kLevels = R"([
  {"levelName": "A", "preLevel": "", "unlockLevelScore": 0, "levelType": 1, "levelPrefabPath": "a.prefab"},
  {"levelName": "B", "preLevel": "A", "unlockLevelScore": 10, "extra": true, "levelPrefabPath": "b.prefab"},
  {"levelName": "C", "preLevel": "A", "unlockTask": "x"},
  {"levelName": "A", "levelPrefabPath": "duplicate.prefab"},
  {"levelName": "", "preLevel": "A"},
  {"preLevel": "A"},
  7
])";

class LevelSystemTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UseMemorySave();
  }
  std::string StoredEntry(const std::string& level) {
    auto entry = SaveManager::Load("Level", level);
    return entry && entry->is_string() ? entry->get<std::string>() : std::string("<none>");
  }
};

TEST_F(LevelSystemTest, WithoutSaveFileEveryLevelStartsEmptyInCatalogueOrder) {
  LevelSystem catalogue;
  catalogue.Init(kLevels);
  ASSERT_EQ(catalogue.levelDic.size(), 3u);
  std::vector<std::string> names;
  for (auto& [name, item] : catalogue.levelDic) {
    names.push_back(name);
    EXPECT_EQ(item->saveData.score, 0);
    EXPECT_FALSE(item->saveData.isPass);
    EXPECT_EQ(item->saveData.playCount, 0);
    // Items point back at the catalogue that owns them, so the pointer must match this very
    // object.
    EXPECT_EQ(item->levelSystem, &catalogue);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
  // Entries without a name are left out; a repeated name stays in the parsed data.
  EXPECT_EQ(catalogue.allLevelConfig.size(), 4u);
  EXPECT_EQ(catalogue.totleLevelScore, 0);
  // The first of two same-named levels is the one kept.
  EXPECT_EQ(catalogue.GetItemByName("A")->config.levelPrefabPath, "a.prefab");
  EXPECT_EQ(catalogue.GetItemByName("missing"), nullptr);
  // Unknown members are ignored, missing ones left empty or 0.
  const LevelConfig& c = catalogue.GetItemByName("C")->config;
  EXPECT_EQ(c.unlockLevelScore, 0);
  EXPECT_EQ(c.levelPrefabPath, "");
  EXPECT_EQ(c.unlockTask, "x");
  EXPECT_EQ(catalogue.GetItemByName("B")->config.unlockLevelScore, 10);
  // These links are the reverse of preLevel, in catalogue order. The nameless entries also give
  // "A" as their preceding level but must not appear here.
  const auto& next = catalogue.GetItemByName("A")->nextLevels;
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0]->config.levelName, "B");
  EXPECT_EQ(next[1]->config.levelName, "C");
}

TEST_F(LevelSystemTest, StoredProgressIsReadBackAndSummed) {
  SaveManager::Save("Level", "A",
                    SaveManager::JsonData(R"({"score":40,"isPass":true,"playCount":3})"));
  SaveManager::Save("Level", "C",
                    SaveManager::JsonData(R"({"score":2,"isPass":true,"playCount":1})"));
  // Text that does not parse adds nothing to the total, which is 40 + 0 + 2 = 42.
  SaveManager::Save("Level", "B", SaveManager::JsonData("not json"));
  LevelSystem catalogue;
  catalogue.Init(kLevels);
  EXPECT_EQ(catalogue.GetItemByName("A")->saveData.playCount, 3);
  EXPECT_EQ(catalogue.GetItemByName("B")->saveData.playCount, 0);  // unreadable: a new record
  EXPECT_EQ(catalogue.totleLevelScore, 42);
}

TEST_F(LevelSystemTest, BadLevelDataGivesAnEmptyCatalogue) {
  // Empty text, an object instead of a list, a list cut short and a bare number: Init has to
  // return normally for each of them.
  for (const char* text : {"", "{}", "[1, 2", "42"}) {
    LevelSystem catalogue;
    catalogue.Init(text);
    EXPECT_TRUE(catalogue.levelDic.empty()) << text;
    EXPECT_EQ(catalogue.totleLevelScore, 0);
  }
}

// The expected text serves twice, for the stored entry and for the record in memory. The total
// includes the 5 points the test gives to level C.
struct LevelEndCase {
  const char* name;
  LevelSaveData before;
  bool isPass;
  int score;
  const char* storedText;  // the whole entry afterwards
  int total;
};

class LevelEndTest : public LevelSystemTest, public ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(LevelEndTest, RecordsTheRunAndRewritesTheEntry) {
  const LevelEndCase& c = GetParam();
  LevelSystem catalogue;
  catalogue.Init(kLevels);
  LevelItem* a = catalogue.GetItemByName("A");
  // Writing the records directly leaves the total at 0, so LevelEnd must sum all the levels again.
  // Adding only the change would give 0 for "LowerKeepsBest", where 50 + 5 = 55 is expected.
  a->saveData = c.before;
  catalogue.GetItemByName("C")->saveData.score = 5;
  a->LevelEnd(c.isPass, c.score);
  EXPECT_EQ(StoredEntry("A"), c.storedText);
  EXPECT_EQ(a->saveData.ToJsonText(), c.storedText);
  EXPECT_EQ(catalogue.totleLevelScore, c.total);
}

// A passed run stores the larger of the old and new score: 50 against 30 stays 50, and 0 against
// -4 stays 0. A run that is not passed drops its 90 points but still counts as played.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelEndTest,
    ::testing::Values(LevelEndCase{"FirstPass",
                                   {0, false, 0},
                                   true,
                                   37,
                                   R"({"score":37,"isPass":true,"playCount":1})",
                                   42},
                      LevelEndCase{"LowerKeepsBest",
                                   {50, true, 1},
                                   true,
                                   30,
                                   R"({"score":50,"isPass":true,"playCount":2})",
                                   55},
                      LevelEndCase{"HigherReplaces",
                                   {50, true, 4},
                                   true,
                                   80,
                                   R"({"score":80,"isPass":true,"playCount":5})",
                                   85},
                      LevelEndCase{"NotPassedLeavesScore",
                                   {0, false, 0},
                                   false,
                                   90,
                                   R"({"score":0,"isPass":false,"playCount":1})",
                                   5},
                      LevelEndCase{"NegativeRunKeepsZero",
                                   {0, false, 2},
                                   true,
                                   -4,
                                   R"({"score":0,"isPass":true,"playCount":3})",
                                   5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSystemTest, StatisticsCarryThisRunsScoreAndOnLevelPassFiresPerEnd) {
  StatisticalSdkManager::Init("test");
  LevelSystem catalogue;
  catalogue.Init(kLevels);
  int raised = 0;
  // The event fires for each end, including the last one, which is not passed.
  catalogue.OnLevelPass.Add([&] { ++raised; });
  LevelItem* a = catalogue.GetItemByName("A");
  a->LevelEnd(true, 50);
  EXPECT_EQ(raised, 1);
  a->LevelEnd(true, 30);
  EXPECT_EQ(raised, 2);
  a->LevelEnd(false, 7);
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(a->saveData.score, 50);
  std::vector<std::string> scores;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // picks out the score events of level A.
  for (const std::string& name : AnalyticsEventNames())
    if (name.rfind("A得分", 0) == 0) scores.push_back(name);
  // The events carry 50, 30 and 7 as played, while the stored best stays at 50.
  EXPECT_EQ(scores, (std::vector<std::string>{"A得分/50", "A得分/30", "A得分/7"}));
}

TEST_F(LevelSystemTest, UnlockRulesFollowTotalAndPreLevel) {
  LevelSystem catalogue;
  catalogue.Init(kLevels);
  LevelItem* a = catalogue.GetItemByName("A");
  LevelItem* b = catalogue.GetItemByName("B");
  EXPECT_TRUE(a->IsUnlock());
  EXPECT_EQ(a->GetNotUnlockReasonString(), "NULL");
  EXPECT_FALSE(b->IsUnlock());  // total 0 < 10
  // One passed run with 12 points meets both of B's conditions: the total reaches 10 and A is
  // passed.
  a->LevelEnd(true, 12);
  EXPECT_TRUE(b->IsUnlock());
  EXPECT_EQ(b->GetPreLevel(), a);
  EXPECT_EQ(a->GetPreLevel(), nullptr);
}

struct ReasonCase {
  const char* name;
  int total;
  bool prePassed;
  bool unlocked;
  bool scoreReason;  // else the pre-level reason
};

class ReasonTest : public LevelSystemTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(ReasonTest, TheScoreComesFirstThenThePreLevelByItsDisplayName) {
  const ReasonCase& c = GetParam();
  LevelSystem catalogue;
  catalogue.Init(kLevels);
  catalogue.GetItemByName("A")->saveData.isPass = c.prePassed;
  // Set after Init and without any LevelEnd, so the total holds this value although A's own score
  // is still 0.
  catalogue.totleLevelScore = c.total;
  LevelItem* b = catalogue.GetItemByName("B");
  EXPECT_EQ(b->IsUnlock(), c.unlocked);
  // "A" has no text of its own, so its display name is its key.
  EXPECT_EQ(b->GetNotUnlockReasonString(),
            c.scoreReason ? MutilangManager::GetMuti("未达到要求分数", {"10"})
                          : MutilangManager::GetMuti("通过前置关卡解锁", {"LevelName_A"}));
}

// The threshold is inclusive: 9 fails and 10 is enough. An unlocked B still returns the pre-level
// text, so the reason means something only after IsUnlock has returned false.
INSTANTIATE_TEST_SUITE_P(Cases, ReasonTest,
                         ::testing::Values(ReasonCase{"BelowScore", 9, true, false, true},
                                           ReasonCase{"PreNotPassed", 10, false, false, false},
                                           ReasonCase{"Unlocked", 30, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ability groups: by levelType, catalogue order within each, a name once, a type that
// names no group logged and left out.
TEST_F(LevelSystemTest, GroupsFollowLevelTypeInCatalogueOrder) {
  // U has no levelType and falls into group 0. The second P1 is dropped although its type differs
  // from the first, while 3 and -1 lie outside the three groups.
  constexpr const char* kTyped = R"([
    {"levelName": "P1", "levelType": 0}, {"levelName": "S1", "levelType": 2},
    {"levelName": "P2", "levelType": 0}, {"levelName": "X", "levelType": 3},
    {"levelName": "P1", "levelType": 2}, {"levelName": "S2", "levelType": 2},
    {"levelName": "N", "levelType": -1}, {"levelName": "U"}])";
  const auto names = [](const LevelSystem::Groups& groups) {
    std::vector<std::vector<std::string>> out;
    for (const auto& group : groups) {
      out.emplace_back();
      for (const LevelConfig* level : group) out.back().push_back(level->levelName);
    }
    return out;
  };
  // The position in the outer list is the levelType, so the empty group 1 has to keep its place.
  const std::vector<std::vector<std::string>> expected = {{"P1", "P2", "U"}, {}, {"S1", "S2"}};
  LogCapture log;
  // The groups hold pointers into the parsed data, which is a temporary here. It lives until the
  // end of this full expression, long enough for the names to be copied out.
  EXPECT_EQ(names(LevelSystem::GroupByType(LevelSystem::ParseLevelData(kTyped), 3)), expected);
  EXPECT_TRUE(log.HasError("关卡X的levelType不是0到2：3"));
  EXPECT_TRUE(log.HasError("关卡N的levelType不是0到2：-1"));
  // The catalogue's own groups are the same, pointing into its items.
  LevelSystem catalogue;
  catalogue.Init(kTyped);
  const LevelSystem::Groups groups = catalogue.GroupByType(3);
  EXPECT_EQ(names(groups), expected);
  // Compares addresses, not contents: the group refers to the item's own config, so it must not
  // outlive the catalogue.
  EXPECT_EQ(groups[2][0], &catalogue.GetItemByName("S1")->config);
}

}  // namespace
}  // namespace coretest
