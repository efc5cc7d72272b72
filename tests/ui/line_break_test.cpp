#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"

namespace {

using zv::GlyphMetrics;

// Latin glyphs 10 units wide, everything else (CJK, marks, the dash) 20; lines 12 high.
class FixedMetrics : public GlyphMetrics {
 public:
  float Advance(char32_t c, int) const override { return c < 0x80 ? 10.0f : 20.0f; }
  float Ascent(int size) const override { return size * 0.8f; }
  float LineHeight(int size) const override { return size * 1.2f; }
};

std::vector<std::string> Wrap(const std::string& text, float width) {
  const zv::TextLayout layout =
      zv::LayoutText(zv::ParseRichText(text, true, 10), width, 1.0f, 10, FixedMetrics{});
  std::vector<std::string> out;
  for (std::size_t i = 0; i < layout.lines.size(); ++i)
    out.push_back(zv::utf8::Encode(layout.LineText(i)));
  return out;
}

TEST(LineBreakTest, NoLoneCharacterNoLoneMarkAndTheDashKeptWhole) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    float width;
    V lines;
  };
  const Case cases[] = {
      // The last character would stand alone: the line above gives it one more.
      {"一二三四五六", 100, V{"一二三四", "五六"}},
      {"一二三四五六七八九十小。", 100, V{"一二三四五", "六七八九", "十小。"}},
      // A closing mark pulls its character along, and that pair takes one more.
      {"一二三四五。", 100, V{"一二三", "四五。"}},
      {"测试结束后会显示你的成绩大小。", 260, V{"测试结束后会显示你的成绩", "大小。"}},
      {"一二三四五六七八。", 100, V{"一二三四五", "六七八。"}},
      // "——" is one mark: never split, never at the start of a line.
      {"一二三四——五六七八", 100, V{"一二三", "四——五六", "七八"}},
      {"一二三——四五六七", 100, V{"一二三——", "四五六七"}},
      {"一二三四——五", 100, V{"一二三", "四——五"}},
      // Each paragraph is mended on its own.
      {"一二三四五六\n一二三四五六", 100, V{"一二三四", "五六", "一二三四", "五六"}},
      // Colour spans do not change the breaks.
      {"<color=#FF0000>一二三四五</color>六", 100, V{"一二三四", "五六"}},
      // Lines that are fine stay as they are.
      {"一二三四五六七", 100, V{"一二三四五", "六七"}},
      {"一二三四", 100, V{"一二三四"}},
      // Latin words are not characters: a short last word stays.
      {"hello world a", 115, V{"hello world", "a"}},
      // Where the line above would be left with one character, nothing moves.
      {"一二三", 40, V{"一二", "三"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.width));
    EXPECT_EQ(Wrap(c.text, c.width), c.lines);
  }
}

bool IsMark(char32_t c) {
  static const std::u32string kMarks = U"，。、；：？！）」』】》…—”’";
  return kMarks.find(c) != std::u32string::npos;
}

// Every text of the language table, at every width from five to forty-five characters:
// no line starts with a closing mark or a dash, no dash pair is split, and no wrapped
// paragraph ends on a line of one character or of marks only.
TEST(LineBreakTest, TheLanguageTableWrapsCleanlyAtEveryWidth) {
  std::ifstream in(std::string(ZORVANE_CONTENT_DIR) + "/language.json");
  ASSERT_TRUE(in);
  const auto table = nlohmann::json::parse(in);
  int texts = 0;
  for (const auto& entry : table) {
    const std::string text = entry.value("cn", "");
    if (text.find('<') != std::string::npos || text.find('{') != std::string::npos) continue;
    ++texts;
    for (float width = 100.0f; width <= 900.0f; width += 20.0f) {
      std::vector<std::string> lines = Wrap(text, width);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string line = zv::utf8::Decode(lines[i]);
        SCOPED_TRACE(text + " @" + std::to_string(width) + " line " + std::to_string(i));
        if (line.empty()) continue;
        if (i > 0) {
          EXPECT_FALSE(IsMark(line.front()));
        }
        const bool lastOfParagraph = i + 1 == lines.size() || lines[i + 1].empty();
        const bool wrapped =
            i > 0 && !lines[i - 1].empty() && text.find(lines[i - 1] + "\n") == std::string::npos;
        if (!lastOfParagraph || !wrapped) continue;
        int letters = 0;
        bool wide = false;
        for (char32_t c : line) {
          letters += IsMark(c) || c == ' ' ? 0 : 1;
          wide = wide || c >= 0x2E80;
        }
        EXPECT_TRUE(letters >= 2 || (letters == 1 && !wide)) << lines[i];
      }
    }
  }
  EXPECT_GT(texts, 100);
}

}  // namespace
