#include "engine/ui/text.h"

#include "engine/render/glyph_cache.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_pictures.h"
#include "engine/ui/utf8.h"
#include "render_fixture.h"

namespace zv::test {
namespace {

// Latin glyphs 10 units wide, CJK 20, at any size; lines 12 high.
class FixedMetrics : public GlyphMetrics {
 public:
  // U+2E80 is where the CJK blocks begin, so ideographs and marks such as U+3002 count 20 and
  // ASCII counts 10. The size is ignored: a larger span gets taller but no wider.
  float Advance(char32_t c, int) const override { return c < 0x2E80 ? 10.0f : 20.0f; }
  // Ascent and line height do follow the size: 8 and 12 at size 10, 16 and 24 at size 20.
  float Ascent(int size) const override { return size * 0.8f; }
  float LineHeight(int size) const override { return size * 1.2f; }
};

std::vector<std::string> Lines(const TextLayout& layout) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < layout.lines.size(); ++i)
    out.push_back(utf8::Encode(layout.LineText(i)));
  return out;
}

// Markup is on, the base size is 10 and the line spacing 1. A width of 0 turns wrapping off, so
// only newlines break the text.
std::vector<std::string> Wrap(const std::string& text, float width) {
  return Lines(LayoutText(ParseRichText(text, true, 10), width, 1.0f, 10, FixedMetrics{}));
}

TEST(TextWrapTest, BreaksCjkAnywhereAndLatinAtSpaces) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    float width;
    V lines;
  };
  const Case cases[] = {
      // A last line never holds one character alone: the line above gives it one more.
      {"一二三四五六七", 60, V{"一二三", "四五", "六七"}},
      {"hello world foo", 115, V{"hello world", "foo"}},
      {"hello world foo", 60, V{"hello", "world", "foo"}},
      // A word longer than the line is cut where it must be.
      {"abcdefghij", 40, V{"abcd", "efgh", "ij"}},
      // Latin inside CJK: breaks around the CJK, not inside the word.
      {"你好abc世界", 70, V{"你好abc", "世界"}},
      {"你好abcdef", 70, V{"你好", "abcdef"}},
      // Closing punctuation never starts a line; it pulls the character before along.
      {"一二三。四", 60, V{"一二", "三。四"}},
      {"line1\nline2", 0, V{"line1", "line2"}},
      {"a\n\nb", 100, V{"a", "", "b"}},
      // Markup takes no space and does not change the breaks.
      {"<color=#FF0000>一二</color>三四", 60, V{"一二", "三四"}},
      {"", 100, V{""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Wrap(c.text, c.width), c.lines);
  }
}

TEST(TextWrapTest, MeasuresLinesAndMixedSizes) {
  TextLayout l =
      LayoutText(ParseRichText("ab<size=20>CD</size>\nx", true, 10), 0, 1.5f, 10, FixedMetrics{});
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_FLOAT_EQ(l.lines[0].width, 40.0f);
  EXPECT_FLOAT_EQ(l.lines[0].height, 24.0f);  // the larger size sets the line
  EXPECT_FLOAT_EQ(l.lines[0].ascent, 16.0f);
  EXPECT_FLOAT_EQ(l.lines[1].top, 36.0f);  // 24 x 1.5
  // Spacing stretches only the step from one line top to the next. The last line adds its plain
  // height of 12, so the block is 48 high, not 54.
  EXPECT_FLOAT_EQ(l.height, 36.0f + 12.0f);
  EXPECT_FLOAT_EQ(l.width, 40.0f);
  ASSERT_EQ(l.lines[0].runs.size(), 2u);
  // A change of size starts a new run, and its x counts from the start of the line: "ab" takes 2 x
  // 10.
  EXPECT_FLOAT_EQ(l.lines[0].runs[1].x, 20.0f);
}

TEST(RichTextTest, ParsesNestedSpansAndLeavesBadTagsAlone) {
  struct Expect {
    std::string text;
    int size;
    bool hasColor;
    // Compared only when hasColor is set, so {} in the table means no colour of its own.
    Color color;
  };
  struct Case {
    const char* input;
    std::vector<Expect> spans;
  };
  const Color red{1, 0, 0, 1};
  // Eight digits carry alpha last. Alpha 0 must come through as a real colour, since a span hidden
  // this way still takes up space.
  const Color clear = Color::FromRgba8(0x11, 0x22, 0x33, 0x00);
  const Case cases[] = {
      {"plain", {{"plain", 30, false, {}}}},
      {"a<color=#FF0000>b</color>c",
       {{"a", 30, false, {}}, {"b", 30, true, red}, {"c", 30, false, {}}}},
      {"<color=#11223300>hidden</color>", {{"hidden", 30, true, clear}}},
      {"<size=50>x<color=red>y</color></size>z",
       {{"x", 50, false, {}}, {"y", 50, true, red}, {"z", 30, false, {}}}},
      {"<color=#FF0000><color=#0000FF>b</color>r</color>",
       {{"b", 30, true, {0, 0, 1, 1}}, {"r", 30, true, red}}},
      // Malformed or unmatched tags are text.
      {"<color=#GG0000>x", {{"<color=#GG0000>x", 30, false, {}}}},
      {"a</color>b<size=0>", {{"a</color>b<size=0>", 30, false, {}}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", 30, false, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    auto spans = ParseRichText(c.input, true, 30);
    // The loop below indexes both lists with the same i, so a different count has to stop the test
    // here.
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(utf8::Encode(spans[i].text), c.spans[i].text);
      EXPECT_EQ(spans[i].size, c.spans[i].size);
      EXPECT_EQ(spans[i].hasColor, c.spans[i].hasColor);
      if (c.spans[i].hasColor) {
        EXPECT_TRUE(spans[i].color == c.spans[i].color);
      }
    }
  }
  EXPECT_EQ(ParseRichText("<color=red>x</color>", false, 30).size(), 1u);
  EXPECT_EQ(StripRichText("<size=40>超越<color=#FF0000>50%</color></size>人类"), "超越50%人类");
}

TEST(Utf8Test, RoundTripsAndReplacesBadBytes) {
  EXPECT_EQ(utf8::Encode(utf8::Decode("超越x%人类 ✓")), "超越x%人类 ✓");
  // The literal is split because a hex escape swallows every hex digit after it, and b is one. The
  // bad byte becomes U+FFFD and decoding goes on with the next byte.
  EXPECT_EQ(utf8::Decode("a\xFF"
                         "b"),
            (std::u32string{U'a', 0xFFFD, U'b'}));
  // These are the first two bytes of a three-byte sequence. Each byte is replaced on its own, so
  // two come out.
  EXPECT_EQ(utf8::Decode("\xE4\xB8"), (std::u32string{0xFFFD, 0xFFFD}));
}

class TextRenderTest : public RenderTest {
 protected:
  Text* MakeText(Node* parent, const std::string& s, Vec2 size, TextAnchor a) {
    Node* n = parent->CreateRectChild("text");
    n->SetSizeDelta(size);
    auto* t = n->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(60);
    t->SetAlignment(a);
    return t;
  }
  // Counts pixels in a pixel box whose colour is close to c (ignores faint edges).
  static int Count(const Pixels& px, int x0, int y0, int x1, int y1, bool (*pred)(const Color&)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(px.At(x, y)) ? 1 : 0;
    return n;
  }
  static bool Reddish(const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }
  static bool Bluish(const Color& c) { return c.b > 0.6f && c.r < 0.3f && c.g < 0.3f; }
  // Sums the channels, so pure red or blue (1.0) counts as lit just as white does.
  static bool Lit(const Color& c) { return c.r + c.g + c.b > 0.9f; }
};

TEST_F(TextRenderTest, ColourSpansPaintTheirGlyphs) {
  Canvas* canvas = MakeCanvas();
  // 1000 x 200 design units centred: pixels x 20..520, y 430..530.
  MakeText(canvas->node(), "<color=#FF0000>红红红红</color><color=#0000FF>蓝蓝蓝蓝</color>",
           {1000, 200}, TextAnchor::MiddleLeft);
  Pixels px = Frame();
  // Each glyph is about 60 units (30 px) wide: red over x 20..140, blue over 140..260.
  EXPECT_GT(Count(px, 20, 430, 135, 530, Reddish), 100);
  // The boxes stop 5 pixels short of the colour border at x 140, so a glyph edge reaching over it
  // is not counted.
  EXPECT_EQ(Count(px, 20, 430, 135, 530, Bluish), 0);
  EXPECT_GT(Count(px, 145, 430, 260, 530, Bluish), 100);
  EXPECT_EQ(Count(px, 145, 430, 260, 530, Reddish), 0);
  EXPECT_EQ(Count(px, 270, 430, 520, 530, Lit), 0);
}

TEST_F(TextRenderTest, TransparentSpanKeepsItsSpace) {
  Canvas* canvas = MakeCanvas();
  Text* t = MakeText(canvas->node(), "<color=#FFFFFF00>隐藏隐藏</color>显示", {1000, 200},
                     TextAnchor::MiddleLeft);
  Pixels px = Frame();
  // The hidden four glyphs leave about 120 pixels empty before the visible ones.
  EXPECT_EQ(Count(px, 20, 430, 135, 530, Lit), 0);
  EXPECT_GT(Count(px, 140, 430, 200, 530, Lit), 100);
  // Without the hidden span the same two glyphs start at the left edge, which shows that the gap
  // came from the span.
  t->SetText("显示");
  px = Frame();
  EXPECT_GT(Count(px, 20, 430, 80, 530, Lit), 100);
}

TEST_F(TextRenderTest, AlignmentPlacesTheBlock) {
  Canvas* canvas = MakeCanvas();
  Text* t = MakeText(canvas->node(), "中", {1000, 600}, TextAnchor::UpperLeft);
  t->SetColor({1, 1, 1, 1});
  // Rect pixels: x 20..520, y 330..630.
  struct Case {
    TextAnchor a;
    int x0, y0, x1, y1;  // where the glyph must be
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 20, 330, 60, 370},
      {TextAnchor::MiddleCenter, 250, 460, 290, 500},
      {TextAnchor::LowerRight, 480, 590, 520, 630},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.a));
    t->SetAlignment(c.a);
    Pixels px = Frame();
    int inside = Count(px, c.x0, c.y0, c.x1, c.y1, Lit);
    EXPECT_GT(inside, 50);
    // An equal count over the whole frame proves that no lit pixel lies outside the box.
    EXPECT_EQ(Count(px, 0, 0, 540, 960, Lit), inside);
  }
}

TEST_F(TextRenderTest, WrapsRealCjkAndLatinText) {
  Canvas* canvas = MakeCanvas();
  Text* cjk = MakeText(canvas->node(), "一二三四五六七八九十", {310, 400}, TextAnchor::UpperLeft);
  // 60-unit glyphs: five fit in 310 units.
  ASSERT_EQ(cjk->layout().lines.size(), 2u);
  EXPECT_EQ(utf8::Encode(cjk->layout().LineText(0)), "一二三四五");
  Text* latin =
      MakeText(canvas->node(), "tap to start the game", {300, 400}, TextAnchor::UpperLeft);
  for (std::size_t i = 0; i < latin->layout().lines.size(); ++i) {
    std::string line = utf8::Encode(latin->layout().LineText(i));
    EXPECT_NE(line.front(), ' ');
    EXPECT_NE(line.back(), ' ');
    EXPECT_LE(latin->layout().lines[i].width, 300.0f);
  }
  EXPECT_GT(latin->layout().lines.size(), 1u);
  // The preferred width is that of the unwrapped text, so it exceeds the 300 units every line fits
  // in. The preferred height is that of the wrapped lines.
  EXPECT_GT(latin->preferredWidth(), 300.0f);
  EXPECT_FLOAT_EQ(latin->preferredHeight(), latin->layout().height);
  latin->SetWrap(false);
  EXPECT_EQ(latin->layout().lines.size(), 1u);
}

TEST_F(TextRenderTest, UnchangedTextIsRasterizedOnce) {
  Canvas* canvas = MakeCanvas();
  Text* t = MakeText(canvas->node(), "超越50%人类", {800, 200}, TextAnchor::MiddleCenter);
  Frame();
  auto before = Text::rasterizationCount();
  Frame();
  Frame();
  t->SetColor({1, 0, 0, 0.5f});  // a plain colour only tints
  Frame();
  EXPECT_EQ(Text::rasterizationCount(), before);
  t->SetText("超越60%人类");
  Frame();
  EXPECT_EQ(Text::rasterizationCount(), before + 1);
  t->SetFontSize(50);
  Frame();
  EXPECT_EQ(Text::rasterizationCount(), before + 2);
  Display::Instance().Resize(600, 1000);  // a new scale asks for sharper glyphs once it holds
  Frame();
  Frame();
  EXPECT_EQ(Text::rasterizationCount(), before + 3);
}

// The grey levels of the lit part of a frame (white text on black), cropped to the box
// around it: equal crops are the same glyphs, wherever they sit.
struct Crop {
  int width = 0;
  int height = 0;
  std::vector<int> levels;
  bool operator==(const Crop&) const = default;
};

Crop LitCrop(const Pixels& px) {
  int x0 = px.width, y0 = px.height, x1 = -1, y1 = -1;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x)
      if (px.At(x, y).g > 0.0f) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  Crop c;
  if (x1 < x0) return c;
  c.width = x1 - x0 + 1;
  c.height = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      c.levels.push_back(static_cast<int>(std::lround(px.At(x, y).g * 255.0f)));
  return c;
}

class TextScaleTest : public TextRenderTest {
 protected:
  // One text on a fresh display, under a node scaled as a fitted page root is; the lit crop.
  Crop Draw(int w, int h, float nodeScale, int fontSize, const std::string& s) {
    Open(w, h);
    Canvas* canvas = MakeCanvas();
    Node* root = canvas->node()->CreateRectChild("root");
    root->SetLocalScale(nodeScale);
    Text* t = MakeText(root, s, {1000, 400}, TextAnchor::MiddleCenter);
    t->SetFontSize(fontSize);
    return LitCrop(Frame());
  }
};

TEST_F(TextScaleTest, GlyphsAreDrawnAtTheirSizeOnScreen) {
  // Every case shows the text 40 pixels tall, as the reference draws it unscaled at 1 pixel a
  // unit: the window's scale and the node's are both in the glyphs, not stretched pixels.
  const std::string text = "智力一";
  const Crop reference = Draw(1080, 1920, 1.0f, 40, text);
  ASSERT_GT(reference.width, 100);
  struct Case {
    const char* name;
    int w, h;
    float nodeScale;
    int fontSize;
  };
  const Case cases[] = {
      {"half scale window", 540, 960, 1.0f, 80},
      {"node scaled up twice", 1080, 1920, 2.0f, 20},
      {"page root scaled down in a wide window", 540, 960, 0.25f, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Draw(c.w, c.h, c.nodeScale, c.fontSize, text), reference);
  }
}

TEST_F(TextScaleTest, AThinStrokeIsOneOrTwoPixelsAtTwiceTheScale) {
  // "一" at 8 units in a node scaled twice: 16 pixels on screen, where its stroke is a pixel
  // or two thick with soft edges, not the 8-pixel glyph's rows doubled.
  Crop c = Draw(1080, 1920, 2.0f, 8, "一");
  ASSERT_GT(c.width, 8);
  const int mid = c.width / 2;
  int solid = 0;
  std::vector<int> column;
  for (int y = 0; y < c.height; ++y) {
    int v = c.levels[static_cast<std::size_t>(y) * c.width + mid];
    column.push_back(v);
    solid += v > 127 ? 1 : 0;
  }
  EXPECT_GE(solid, 1);
  EXPECT_LE(solid, 2);
  EXPECT_EQ(c, Draw(1080, 1920, 1.0f, 16, "一"));
}

TEST_F(TextScaleTest, AScaleThatMovesEveryFrameDrawsAFewPicturesAndSettlesSharp) {
  struct Case {
    const char* name;
    float from, to;
    std::uint64_t most;  // pictures drawn over the whole animation and its settling
  };
  const Case cases[] = {
      {"dial scaling in", 0.6f, 1.0f, 3},
      {"number pulsing down", 1.5f, 1.0f, 2},
      {"panel growing from small", 0.1f, 1.0f, 8},
  };
  const std::string text = "准备 3";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(1080, 1920);
    Node* root = MakeCanvas()->node()->CreateRectChild("root");
    MakeText(root, text, {1000, 400}, TextAnchor::MiddleCenter);
    root->SetLocalScale(c.to);
    const Pixels still = Frame();
    ASSERT_GT(LitCrop(still).width, 0);

    Open(1080, 1920);
    root = MakeCanvas()->node()->CreateRectChild("root");
    MakeText(root, text, {1000, 400}, TextAnchor::MiddleCenter);
    const std::uint64_t before = Text::rasterizationCount();
    constexpr int kSteps = 30;
    for (int i = 0; i <= kSteps; ++i) {
      root->SetLocalScale(c.from + (c.to - c.from) * static_cast<float>(i) / kSteps);
      const Pixels moving = Frame();
      // Still shown while it moves, from the picture at hand.
      ASSERT_GT(Count(moving, 0, 0, moving.width, moving.height, Lit), 20) << "step " << i;
    }
    EXPECT_LE(Text::rasterizationCount() - before, c.most);
    // The scale held for a frame: the text is drawn at its size, as if it had never moved.
    EXPECT_EQ(Frame().rgba, still.rgba);
  }
}

TEST_F(TextScaleTest, ScaledWhileFramesWentByUndrawnItIsDrawnSharpAtOnce) {
  // A headless run draws only its shots: a scale that changed between two of them is not
  // a moving one.
  const std::string text = "准备 3";
  Open(1080, 1920);
  Node* root = MakeCanvas()->node()->CreateRectChild("root");
  MakeText(root, text, {1000, 400}, TextAnchor::MiddleCenter);
  root->SetLocalScale(1.2f);
  const Pixels still = Frame();

  Open(1080, 1920);
  root = MakeCanvas()->node()->CreateRectChild("root");
  MakeText(root, text, {1000, 400}, TextAnchor::MiddleCenter);
  Frame();
  Step();
  Step();
  root->SetLocalScale(1.2f);
  EXPECT_EQ(Frame().rgba, still.rgba);
}

TEST_F(TextRenderTest, TextsAlikeShareOnePictureAndASizeShownAgainIsKept) {
  Canvas* canvas = MakeCanvas();
  MakeText(canvas->node(), "确定", {400, 100}, TextAnchor::MiddleCenter);
  Frame();
  const auto before = Text::rasterizationCount();
  Text* second = MakeText(canvas->node(), "确定", {400, 100}, TextAnchor::MiddleCenter);
  Frame();
  EXPECT_EQ(Text::rasterizationCount(), before);
  second->node()->SetLocalScale(1.5f);
  Frame();
  Frame();
  EXPECT_EQ(Text::rasterizationCount(), before + 1);
  second->node()->SetLocalScale(1.0f);
  Frame();
  second->node()->SetLocalScale(1.5f);
  Frame();
  EXPECT_EQ(Text::rasterizationCount(), before + 1);

  static const FontMetrics metrics;
  TextLayout layout = LayoutText(ParseRichText("确定", false, 40), 0, 1.0f, 40, metrics);
  TextPictures& pictures = TextPictures::Instance();
  TextPicturePtr a = pictures.Get(layout, 0.5f, 0.0f, Color::White());
  EXPECT_EQ(pictures.Get(layout, 0.5f, 0.0f, Color::White()), a);
  EXPECT_NE(pictures.Get(layout, 0.75f, 0.0f, Color::White()), a);
}

TEST_F(TextRenderTest, AGlyphKeepsOnlyTheRowsWithInk) {
  // "一" at 100 pixels is a stroke a few rows thick in a face box some 120 rows tall.
  const GlyphBitmap* g = GlyphCache::Instance().Get(U'一', 100);
  ASSERT_NE(g, nullptr);
  ASSERT_GT(g->height, 0);
  EXPECT_LT(g->height, 30);
  auto inked = [&](int row) {
    const auto begin = g->coverage.begin() + static_cast<std::ptrdiff_t>(row) * g->width;
    return std::any_of(begin, begin + g->width, [](std::uint8_t v) { return v > 0; });
  };
  EXPECT_TRUE(inked(0));
  EXPECT_TRUE(inked(g->height - 1));
  EXPECT_EQ(g->coverage.size(), static_cast<std::size_t>(g->width) * g->height);
  // The stroke stands above the baseline, about half the face's ascent.
  EXPECT_GT(g->ascent, 20);
}

TEST_F(TextRenderTest, CachesStayBoundedWhateverIsAskedFor) {
  static const FontMetrics metrics;
  TextPictures& pictures = TextPictures::Instance();
  const std::size_t held = pictures.size();
  for (int i = 0; i < 3 * static_cast<int>(TextPictures::kMaxIdle); ++i) {
    TextLayout layout =
        LayoutText(ParseRichText(std::to_string(i), false, 40), 0, 1.0f, 40, metrics);
    pictures.Get(layout, 0.3f + i * 0.001f, 0.0f, Color::White());
  }
  EXPECT_LE(pictures.size(), held + TextPictures::kMaxIdle);

  GlyphCache& glyphs = GlyphCache::Instance();
  for (int size = 1; size <= 200; ++size) ASSERT_NE(glyphs.Get(U'智', size), nullptr);
  EXPECT_LE(glyphs.sizes(), GlyphCache::kMaxSizes);
  EXPECT_LE(glyphs.bytes(), GlyphCache::kByteBudget);
  // The size asked for last is kept: asking again draws nothing.
  const auto drawn = glyphs.rasterized();
  glyphs.Get(U'智', 200);
  EXPECT_EQ(glyphs.rasterized(), drawn);
}

}  // namespace
}  // namespace zv::test
