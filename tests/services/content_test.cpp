// The authored data parses and holds everything the game looks up.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/score2_percent.h"
#include "core/score_to_rank.h"

namespace {

using Json = nlohmann::ordered_json;

// The exact order levels.json must have. Only the catalogue test compares against this list; the
// other tests take their names from the file through CatalogueNames().
const std::vector<std::string> kLevels = {
    "色彩感知", "差异感知", "动态视力", "计算能力", "瞬间记忆", "空间思维", "反应1",   "反应2",
    "反应3",    "控制精准", "时间精准", "节奏精准", "点击速度", "滑动速度", "旋转速度"};
// Each name is a language key by itself and also the middle part of the desc_ and desc2_ keys.
const std::vector<std::string> kAttributes = {"感知", "智力", "反应", "精准", "速度"};

// A file that cannot be opened is a non-fatal failure: the test is marked failed with the file's
// name, and the caller goes on with an empty string.
std::string ReadContent(const std::string& name) {
  std::ifstream in(std::string(ZORVANE_CONTENT_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Json ParseContent(const std::string& name) {
  // With exceptions switched off, malformed text gives a discarded value instead of throwing, so
  // the check below can report which file is broken.
  Json j = Json::parse(ReadContent(name), nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << name;
  return j;
}

// The levels of the shipped catalogue, in its order.
std::vector<std::string> CatalogueNames() {
  std::vector<std::string> names;
  // A row without levelName yields an empty name here rather than an exception.
  for (const auto& l : ParseContent("levels.json")) names.push_back(l.value("levelName", ""));
  return names;
}

TEST(Content, LevelCatalogueListsTheFifteenLevelsInAttributeOrder) {
  Json levels = ParseContent("levels.json");
  ASSERT_TRUE(levels.is_array());
  std::vector<std::string> names;
  for (const auto& l : levels) {
    names.push_back(l.at("levelName").get<std::string>());
    EXPECT_FALSE(l.at("levelPrefabPath").get<std::string>().empty());
    EXPECT_TRUE(l.at("unlockLevelScore").is_number_integer());
    EXPECT_TRUE(l.at("levelType").is_number_integer());
  }
  // Compares whole vectors, so a missing, extra, repeated or reordered level fails.
  EXPECT_EQ(names, kLevels);
  // Collected before preLevel is checked, so a level may depend on one listed later.
  std::set<std::string> known(names.begin(), names.end());
  for (const auto& l : levels) {
    // An absent or empty preLevel means no prerequisite; any other value must match a levelName
    // exactly.
    std::string pre = l.value("preLevel", "");
    EXPECT_TRUE(pre.empty() || known.count(pre)) << pre;
  }
}

TEST(Content, LanguageTableHoldsEveryKeyWithItsPlaceholders) {
  Json table = ParseContent("language.json");
  ASSERT_TRUE(table.is_array());
  std::map<std::string, std::string> cn;
  for (const auto& row : table) {
    ASSERT_TRUE(row.at("key").is_string());
    ASSERT_TRUE(row.at("cn").is_string()) << row.dump();
    // emplace refuses a key that is already present, so the second row of a duplicate fails while
    // the first text stays in the map.
    EXPECT_TRUE(cn.emplace(row["key"].get<std::string>(), row["cn"].get<std::string>()).second)
        << "twice: " << row["key"];
  }
  // With fifteen levels this grows to 85 keys: 2 fixed, 8 start messages, 2 per level, and 9 per
  // attribute (its name plus two texts for each of 4 grades).
  std::vector<std::string> required = {"红线后开始统计分数", "endpanelTitle"};
  for (int i = 1; i <= 8; ++i) required.push_back("startGameMsg" + std::to_string(i));
  for (const auto& l : CatalogueNames()) {
    required.push_back("LevelName_" + l);
    required.push_back("levelMessageSort_" + l);
  }
  for (const auto& a : kAttributes) {
    required.push_back(a);
    for (int g = 1; g <= 4; ++g) {
      required.push_back("desc_" + a + std::to_string(g));
      required.push_back("desc2_" + a + std::to_string(g));
    }
  }
  for (const auto& key : required) {
    ASSERT_TRUE(cn.count(key)) << key;
    EXPECT_FALSE(cn[key].empty()) << key;
  }

  // Formats and the placeholders their callers fill in.
  const std::map<std::string, int> formats = {{"分数:x", 1},
                                              {"超越x%人类", 1},
                                              {"progressText", 2},
                                              {"未达到要求分数", 1},
                                              {"通过前置关卡解锁", 1},
                                              {"endpanelTitle", 2},
                                              {"共测试x次", 1},
                                              {"最佳x", 1},
                                              {"最佳x变化", 3},
                                              {"超越x%", 1},
                                              {"x秒", 1},
                                              {"x（键盘）", 1},
                                              {"endpanelUntested", 1},
                                              {"reportButtonProgress", 2}};
  // Matches only a bare index such as {0}; the digits are captured for the comparison below.
  const std::regex placeholder(R"(\{(\d+)\})");
  for (const auto& [key, wanted] : formats) {
    ASSERT_TRUE(cn.count(key)) << key;
    std::set<int> found;
    const std::string& text = cn[key];
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it)
      found.insert(std::stoi((*it)[1]));
    // Indices must run from 0 without gaps: 3 arguments need exactly {0}, {1} and {2}, in any
    // order. Repeating one is fine, since both sides are sets.
    std::set<int> expected;
    for (int i = 0; i < wanted; ++i) expected.insert(i);
    EXPECT_EQ(found, expected) << key << ": " << text;
  }
  // Texts shown without arguments must not carry placeholders.
  for (const auto& [key, text] : cn)
    if (!formats.count(key)) {
      EXPECT_FALSE(std::regex_search(text, placeholder)) << key;
    }
}

TEST(Content, ScoreTablesCoverEveryLevelAndRankSensibly) {
  // Must run first: the lookups below read the static tables of ScoreToRank.
  ScoreToRank::Init(ReadContent("score_tables.txt"));
  for (const auto& l : CatalogueNames()) {
    SCOPED_TRACE(l);
    auto table = ScoreToRank::rankDataDict.find(l);
    ASSERT_NE(table, ScoreToRank::rankDataDict.end());
    long people = 0;
    for (auto [score, count] : table->second) {
      EXPECT_GE(count, 0);
      people += count;
    }
    EXPECT_GE(people, 1000);
    float last = 0;
    int top = table->second.rbegin()->first;
    // Goes one point past the table's last score, where the percentage must reach exactly 1.
    // Starting from last = 0 also rules out negative results.
    for (int s = 1; s <= top + 1; ++s) {
      float p = ScoreToRank::GetPercent(l, s);
      EXPECT_GE(p, last) << s;
      last = p;
    }
    EXPECT_EQ(last, 1.0f);
    // The middle of the table ranks near the middle.
    int median = 0;
    // Running total up to the first score that covers half the people. Counts of 300, 500 and 200
    // give totals of 300 and then 800, so the second score is the median.
    long seen = 0;
    for (auto [score, count] : table->second)
      if ((seen += count) >= people / 2) {
        median = score;
        break;
      }
    // A median of 0 is skipped; the loop above likewise starts at score 1.
    if (median > 0) {
      EXPECT_NEAR(ScoreToRank::GetPercent(l, median), 0.5f, 0.2f);
    }
  }
}

TEST(Content, PercentCurvesRiseFromZeroToOne) {
  auto curves = Score2Percent::Parse(ReadContent("percent_curves.json"));
  std::set<std::string> names;
  for (const auto& c : curves) {
    SCOPED_TRACE(c.name);
    names.insert(c.name);
    ASSERT_FALSE(c.curve.keys().empty());
    float lo = c.curve.keys().front().time, hi = c.curve.keys().back().time;
    float last = -1;
    for (float x = lo; x <= hi; x += (hi - lo) / 200) {
      float v = c.curve.Evaluate(x);
      // The small tolerance lets rounding in the evaluation pass as flat, while a real drop still
      // fails.
      EXPECT_GE(v, last - 1e-5f);
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f + 1e-5f);
      last = v;
    }
    // Past its last key a curve has to hold at 1.
    EXPECT_FLOAT_EQ(c.curve.Evaluate(hi + 1), 1.0f);
  }
  const std::vector<std::string> levels = CatalogueNames();
  // Equality works both ways: a level without a curve fails, and so does a curve for an unknown
  // level.
  EXPECT_EQ(names, std::set<std::string>(levels.begin(), levels.end()));
}

TEST(Content, ChannelsNameTheStoreBuilds) {
  Json channels = ParseContent("channels.json");
  ASSERT_TRUE(channels.is_array());
  std::set<std::string> ids;
  for (const auto& c : channels) {
    std::string id = c.at("channelId").get<std::string>();
    ids.insert(id);
    EXPECT_FALSE(c.at("channelName").get<std::string>().empty()) << id;
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(c.at("channeShopLink").get<std::string>().rfind("https://", 0), 0u) << id;
    EXPECT_EQ(c.at("channeForumlLink").get<std::string>().rfind("https://", 0), 0u) << id;
    EXPECT_TRUE(c.at("isChinaChannel").is_boolean()) << id;
  }
  // These ids have to be present; further channels are allowed.
  for (const char* id : {"test", "Google", "zqr"}) EXPECT_TRUE(ids.count(id)) << id;
}

}  // namespace
