#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "core/core_test_env.h"
#include "engine/ui/text.h"
#include "levels/find_diamond/find_diamond_entry.h"
#include "services/multilang_manager.h"
#include "ui/teach_card.h"

namespace {

// The key of the second rule of the tutorial, as its card looks it up.
constexpr const char* kSecondRule =
    "卡片盖上后，整行或整列会滑动，另一头推进新卡片，钻石也跟着移动。";

struct TeachCase {
  const char* name;
  // The second rule's wording in the language table; empty: the shipped table.
  std::string secondRule;
};

void PrintTo(const TeachCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDiamondTeachTest : public coretest::CoreTest,
                             public ::testing::WithParamInterface<TeachCase> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    std::string table = MutilangManager::AuthoredTableText();
    if (!GetParam().secondRule.empty()) {
      nlohmann::json rows = nlohmann::json::parse(table);
      bool listed = false;
      for (auto& row : rows)
        if (row.value("key", "") == kSecondRule) {
          row["cn"] = GetParam().secondRule;
          listed = true;
        }
      if (!listed) rows.push_back({{"key", kSecondRule}, {"cn", GetParam().secondRule}});
      table = rows.dump();
    }
    MutilangManager::SetTableSource([table] { return table; });
    MutilangManager::ClearCache();
  }
  void TearDown() override {
    MutilangManager::SetTableSource([] { return MutilangManager::AuthoredTableText(); });
    MutilangManager::ClearCache();
    CoreTest::TearDown();
  }
};

// Top and bottom edge of a child in the template's frame (its centre at the origin).
struct Span {
  float top;
  float bottom;
};
Span SpanOf(const zv::Node& n) {
  const float y = n.anchoredPosition().y;
  const float h = n.sizeDelta().y;
  return {y + h * 0.5f, y - h * 0.5f};
}

TEST_P(FindDiamondTeachTest, ParagraphsStackByTheirTextAndStayInsideTheCard) {
  auto root = BuildTeachCard(FindDiamondEntry().teach);
  ASSERT_TRUE(root);
  const float half = root->sizeDelta().y * 0.5f;
  std::vector<const zv::Node*> paragraphs;
  for (const char* name : {"Rule0", "Rule1", "Rule2", "Rule3", "Ending"}) {
    const zv::Node* n = root->FindChild(name);
    ASSERT_TRUE(n) << name;
    paragraphs.push_back(n);
  }
  if (!GetParam().secondRule.empty()) {
    const zv::Text* text = paragraphs[1]->GetComponent<zv::Text>();
    EXPECT_EQ(text->text(), GetParam().secondRule);
    // It wraps to three lines or more, past what a fixed row would hold.
    EXPECT_GT(text->preferredHeight(), 2.5f * static_cast<float>(text->fontSize()));
  }

  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const zv::Text* text = paragraphs[i]->GetComponent<zv::Text>();
    const Span span = SpanOf(*paragraphs[i]);
    EXPECT_GE(span.top - span.bottom + 0.5f, text->preferredHeight()) << i;
    EXPECT_LE(span.top, half) << i;
    EXPECT_GE(span.bottom, -half) << i;
    if (i > 0) {
      EXPECT_LE(span.top, SpanOf(*paragraphs[i - 1]).bottom) << i;
    }
  }
  // Every rule's number badge sits beside its own rule, above the next one.
  for (int i = 0; i < 4; ++i) {
    const zv::Node* badge = root->FindChild("Badge" + std::to_string(i));
    ASSERT_TRUE(badge);
    const Span mark = SpanOf(*badge);
    EXPECT_LE(mark.top, SpanOf(*paragraphs[i]).top + 2.5f) << i;
    EXPECT_GE(mark.bottom, SpanOf(*paragraphs[i + 1]).top) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Wordings, FindDiamondTeachTest,
    ::testing::Values(
        TeachCase{"Shipped", ""},
        TeachCase{"LongSecondRule",
                  "卡片盖上后会整行或整列地滑动，一头推出、另一头补进新卡片，钻石也会跟着移动；"
                  "有时两行一起滑，有时一行连滑两格，看准了再点，别被晃花了眼，慢慢来。"}),
    [](const ::testing::TestParamInfo<TeachCase>& info) { return std::string(info.param.name); });

}  // namespace
