/*
 * Puts folders where content files are expected and feeds extremely nested text to the parsers,
 * checking that the result is an empty table. The first test goes through the loaders, most of
 * which find their file by the process-wide content directory; the second hands strings straight
 * to the parsers. The fixture therefore redirects that directory and silences the log, and undoes
 * both afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/level_system.h"
#include "core/score2_percent.h"
#include "core/score_to_rank.h"
#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"
#include "sdk/sdk_config.h"
#include "services/channel_config.h"
#include "services/multilang_manager.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Authored files that are folders, or nest without end, are errors the game survives with
// an empty table; none of them may throw or exhaust the stack.
class DamagedContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content = scratch_.path();
    // The names exist but are directories, so a loader that only checks for existence would go on
    // to read them.
    for (const char* name :
         {"language.json", "percent_curves.json", "score_tables.txt", "sdk_config.json"})
      fs::create_directories(content / name);
    zv::AssetRoots::SetContentDir(content.string());
    zv::Log::SetQuiet(true);
  }
  void TearDown() override {
    zv::Log::SetQuiet(false);
    zv::AssetRoots::SetContentDir({});
  }
  zv::test::ScratchFolder scratch_{"content"};
  fs::path content;
};

TEST_F(DamagedContentTest, FoldersInPlaceOfContentFilesGiveEmptyTables) {
  // The fallback is an empty JSON array, which still parses.
  EXPECT_EQ(MutilangManager::AuthoredTableText(), "[]");
  EXPECT_TRUE(Score2Percent::LoadAuthored().empty());
  // The table is static, so entries left by an earlier test have to go before Init can be judged.
  ScoreToRank::rankDataDict.clear();
  ScoreToRank::Init();
  EXPECT_TRUE(ScoreToRank::rankDataDict.empty());
  EXPECT_TRUE(SdkConfig::Load((content / "sdk_config.json").string()).adAppId.empty());
}

TEST_F(DamagedContentTest, DeeplyNestedDocumentsAreRefused) {
  // The brackets balance, so depth is the only unusual thing about this document.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  EXPECT_TRUE(LevelSystem::ParseLevelData(deep).empty());
  EXPECT_TRUE(ChannelConfig::Parse(deep).empty());
  EXPECT_TRUE(Score2Percent::Parse(deep).empty());
  // The nesting begins inside an entry that already has a level name; the entry must not survive
  // on its own.
  const std::string deepMember =
      "[{\"levelName\":\"Diamond\",\"x\":" + std::string(50000, '{') + "}]";
  EXPECT_TRUE(LevelSystem::ParseLevelData(deepMember).empty());
}

}  // namespace
