// The picture of a tutorial card's paragraph (about 120 Chinese glyphs at 40 units, wrapped
// to 900) drawn on a headless 1080 x 1920 display, as a text-heavy screen's first frame
// draws its texts: with its glyphs already rendered at that size (a picture at a scale not
// yet drawn), and with none rendered yet (a size never shown before).
#include "engine/ui/text_pictures.h"

#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/display.h"
#include "engine/render/glyph_cache.h"
#include "engine/runtime/engine.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace {

using namespace zv;

const char* const kParagraph =
    "屏幕上会依次出现一组颜色方块，请在其中找出与其他方块颜色不同的那一个并尽快点击它。"
    "<color=#FFD54A>每答对一题</color>，方块会变得更多，颜色的差别也会更小；答错或者超时，"
    "本轮测试结束。成绩按答对的题数和用时计算，超越的人类比例会在结果页显示。准备好了吗？";

class DisplayFixture {
 public:
  DisplayFixture() {
    Engine::Instance().Reset();
    DisplayOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    ok_ = Display::Instance().Open(o);
  }
  ~DisplayFixture() {
    Engine::Instance().Reset();
    Display::Instance().Close();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

TextLayout Paragraph() {
  static const FontMetrics metrics;
  return LayoutText(ParseRichText(kParagraph, true, 40), 900.0f, 1.2f, 40, metrics);
}

// Scales a hair apart share the glyphs' pixel size but not the picture.
float NextScale(int i) {
  return 1.0f + static_cast<float>(i % 1000) * 1e-5f;
}

// A paragraph's picture at a new scale each time: with its glyphs kept from the last one,
// or with every glyph drawn anew (a screen shown for the first time).
void BM_TextPicture(benchmark::State& state, bool newGlyphs) {
  DisplayFixture display;
  if (!display.ok()) {
    state.SkipWithError("no display");
    return;
  }
  const TextLayout layout = Paragraph();
  TextPictures& pictures = TextPictures::Instance();
  pictures.Get(layout, NextScale(0), 0.0f, Color::White());  // the faces are opened once
  int i = 1;
  for (auto _ : state) {
    if (newGlyphs) GlyphCache::Instance().Clear();
    benchmark::DoNotOptimize(pictures.Get(layout, NextScale(i++), 0.0f, Color::White()));
  }
  pictures.Clear();
}
BENCHMARK_CAPTURE(BM_TextPicture, GlyphsKept, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextPicture, GlyphsNew, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
