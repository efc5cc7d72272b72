/*
 * Checks keyed text lookup, the component that puts such text on screen, and the placeholder
 * formatter beneath them. The fixture swaps the manager's static table and language sources for
 * in-memory ones and then clears its cache, so the next lookup loads from them. Lookups keep the
 * loaded table until the cache is cleared again. The component test runs real engine frames,
 * because the text is set when its object first runs.
 */
#include "services/multilang_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "save/log_capture.h"
#include "services/composite_format.h"
#include "services/multilang_text.h"

namespace {

class MutilangManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MutilangManager::SetTableSource([] {
      return std::string(R"([
        {"key": "score", "cn": "分数:{0}", "en": "Score: {0}"},
        {"key": "pair", "cn": "{1}和{0}"},
        {"key": "braces", "cn": "{{不是参数}} {0}"},
        {"key": "onlyEn", "en": "English only"}
      ])");
    });
    // Captures `this`, so a test changes the language by assigning the member; TearDown must
    // replace the source before the fixture is gone.
    MutilangManager::SetLanguageSource([this] { return language; });
    MutilangManager::ClearCache();
  }
  void TearDown() override {
    MutilangManager::SetTableSource([] { return MutilangManager::AuthoredTableText(); });
    MutilangManager::SetLanguageSource([] { return std::string("cn"); });
    MutilangManager::ClearCache();
  }
  std::string language = "cn";
  LogCapture log;
};

TEST_F(MutilangManagerTest, LooksUpAndFormats) {
  struct Case {
    std::string key;
    std::vector<std::string> args;
    std::string want;
  };
  // "pair" holds "{1}和{0}", so 甲, 乙 come out swapped, and doubled braces collapse to single ones
  // once arguments are given.
  const std::vector<Case> cases = {
      {"score", {"12"}, "分数:12"},
      {"score", {}, "分数:{0}"},  // without arguments the text is shown as written
      {"pair", {"甲", "乙"}, "乙和甲"},
      {"braces", {"x"}, "{不是参数} x"},
      {"missing", {"1"}, "missing"},  // a missing key is shown bare, unformatted
      {"onlyEn", {}, "onlyEn"},       // rows without the language are not in the table
  };
  for (const Case& c : cases) EXPECT_EQ(MutilangManager::GetMuti(c.key, c.args), c.want) << c.key;
  EXPECT_TRUE(log.HasInfo("<color=#8A2BE2>不存在的keymissing</color>"));
}

TEST_F(MutilangManagerTest, ClearCacheReloadsWithTheLanguageThenInForce) {
  EXPECT_EQ(MutilangManager::GetMuti("score", {"1"}), "分数:1");
  language = "en";
  EXPECT_EQ(MutilangManager::GetMuti("score", {"1"}), "分数:1");  // kept until cleared
  MutilangManager::ClearCache();
  EXPECT_EQ(MutilangManager::GetMuti("score", {"1"}), "Score: 1");
  EXPECT_EQ(MutilangManager::GetMuti("onlyEn"), "English only");
}

TEST_F(MutilangManagerTest, MutilangTextSetsItsTextsOnceWhenItsObjectFirstRuns) {
  zv::Engine& engine = zv::Engine::Instance();
  engine.Reset();
  // The panel is switched off before its children get components, so they do not run in the first
  // frame.
  zv::Node* panel = engine.scene().root()->CreateChild("Panel");
  panel->SetActive(false);
  zv::Node* label = panel->CreateChild("Label");
  auto* own = label->AddComponent<zv::Text>();
  auto* shadow = panel->CreateChild("Shadow")->AddComponent<zv::Text>();
  auto* byKey = label->AddComponent<MutilangText>();
  byKey->Key = "score";
  byKey->args = std::string(1, '7');
  // A second target: the component fills this text as well as the one beside it.
  byKey->tmp = shadow;
  zv::Node* plain = engine.scene().root()->CreateChild("Plain");
  auto* plainText = plain->AddComponent<zv::Text>();
  plain->AddComponent<MutilangText>()->Key = "score";

  engine.Frame(1.0 / 60);
  EXPECT_EQ(plainText->text(), "分数:{0}");  // no argument: the text as written
  EXPECT_EQ(own->text(), "");                // its object is not active yet

  panel->SetActive(true);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(own->text(), "分数:7");  // bound to the text on its own node
  EXPECT_EQ(shadow->text(), "分数:7");

  byKey->Key = "pair";
  // Switching off and on would set the new key's text if the component ran on each activation.
  panel->SetActive(false);
  panel->SetActive(true);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(own->text(), "分数:7");  // only once
  engine.Reset();
}

TEST(CompositeFormat, PlaceholdersWidthsAndAuthoringErrors) {
  LogCapture log;
  const std::vector<std::string> args{"a", "bb"};
  EXPECT_EQ(CompositeFormat("{0}-{1}-{0}", args), "a-bb-a");
  // A positive width pads on the left ("bb" to 4), a negative one on the right ("a" to 3).
  EXPECT_EQ(CompositeFormat("[{1,4}][{0,-3}]", args), "[  bb][a  ]");
  EXPECT_EQ(CompositeFormat("{0:00}", args), "a");
  EXPECT_FALSE(log.HasAnyError());
  // Index 2 is past the two arguments, so that placeholder stays as written while {0} is still
  // filled.
  EXPECT_EQ(CompositeFormat("{2} {0}", args), "{2} a");
  EXPECT_EQ(CompositeFormat("{x} }", args), "{x} }");
  EXPECT_TRUE(log.HasAnyError());
}

}  // namespace
