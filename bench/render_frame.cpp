// A headless frame (update + render) of a busy screen at 1080 x 1920 on the software
// renderer: 300 images of every kind and 60 texts, drawn whole, with one image moving, and
// unchanged; the whole screen fading (a group's alpha changing every frame, as a screen
// fades in) and a large dial growing frame by frame (its circle's picture made anew at every
// size). Unchanged texts must not be drawn into pixels again, which the run checks and
// reports as rasterizations per frame; drawn_per_frame shows which frames were drawn.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using namespace zv;

void BuildScreen(Scene& scene) {
  Node* canvasNode = scene.root()->CreateRectChild("Canvas");
  canvasNode->AddComponent<Canvas>();
  Node* root = canvasNode->CreateRectChild("Screen");
  root->SetFillParent();
  root->AddComponent<CanvasGroup>();
  Node* bg = root->CreateRectChild("Background");
  bg->SetFillParent();
  bg->AddComponent<Image>()->SetColor(Color::FromHex(0x1d2b3a));

  std::vector<std::uint8_t> icon(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = &icon[(y * 64 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 4);
      p[1] = static_cast<std::uint8_t>(y * 4);
      p[2] = 200;
      p[3] = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 255 : 0;
    }
  SpritePtr sprite = Sprite::FromRgba(64, 64, icon.data());

  // 299 more images in a 13-column grid of cells 80 units apart: panels, icons, rings.
  for (int i = 0; i < 299; ++i) {
    Node* n = root->CreateRectChild("Image" + std::to_string(i));
    n->SetAnchors({0, 1}, {0, 1});
    n->SetAnchoredPosition({60.0f + (i % 13) * 80.0f, -60.0f - (i / 13) * 80.0f});
    n->SetSizeDelta({72, 72});
    auto* img = n->AddComponent<Image>();
    img->SetColor(Color::FromHex(0x3080ff + i * 97));
    switch (i % 5) {
      case 0:
        break;
      case 1:
        img->SetShape(Shape::RoundedRect);
        img->SetCornerRadius(16);
        break;
      case 2:
        img->SetShape(Shape::Circle);
        break;
      case 3:
        img->SetSprite(sprite);
        break;
      case 4:
        img->SetShape(Shape::Circle);
        img->SetType(ImageType::Filled);
        img->SetFillAmount(0.3f + (i % 7) * 0.1f);
        break;
    }
  }
  for (int i = 0; i < 60; ++i) {
    Node* n = root->CreateRectChild("Text" + std::to_string(i));
    n->SetAnchors({0, 1}, {0, 1});
    n->SetAnchoredPosition({200.0f + (i % 3) * 340.0f, -1000.0f - (i / 3) * 44.0f});
    n->SetSizeDelta({320, 44});
    auto* t = n->AddComponent<Text>();
    t->SetFontSize(30);
    t->SetText("第" + std::to_string(i + 1) + "关 超越<color=#FFCC00>" + std::to_string(i) +
               "%</color>人类");
  }
}

// What each iteration changes before the frame is drawn.
enum class Change { Everything, OneImage, Nothing, Fading, DialGrows };

void RunFrames(benchmark::State& state, Change change) {
  DisplayOptions o;
  o.headless = true;
  o.width = 1080;
  o.height = 1920;
  if (!Display::Instance().Open(o)) {
    state.SkipWithError(Display::Instance().lastError().c_str());
    return;
  }
  Engine& engine = Engine::Instance();
  engine.Reset();
  BuildScreen(engine.scene());
  Node* dial = nullptr;
  if (change == Change::DialGrows) {
    dial = engine.scene().Find("Canvas/Screen")->CreateRectChild("Dial");
    dial->SetSizeDelta({400, 400});
    auto* img = dial->AddComponent<Image>();
    img->SetColor(Color(1.0f, 1.0f, 1.0f, 0.9f));
    img->SetShape(Shape::Circle);
  }
  // The first frame makes every text's picture; later frames must reuse them.
  engine.Frame(1.0 / 60.0);
  Display::Instance().Render();
  auto rasterized = Text::rasterizationCount();
  auto drawn = Display::Instance().renderedFrames();
  Node* moving = engine.scene().Find("Canvas/Screen/Image7");
  auto* group = engine.scene().Find("Canvas/Screen")->GetComponent<CanvasGroup>();
  float x = 0.0f;
  int step = 0;
  for (auto _ : state) {
    if (change == Change::Everything) Display::Instance().Invalidate();
    if (change == Change::OneImage && moving)
      moving->SetAnchoredPosition({620.0f + (x = x > 40.0f ? 0.0f : x + 0.5f), -60.0f});
    step = (step + 1) % 60;
    if (change == Change::Fading) group->SetAlpha(0.2f + step / 100.0f);
    if (change == Change::DialGrows) dial->SetSizeDelta({400.0f + step * 5, 400.0f + step * 5});
    engine.Frame(1.0 / 60.0);
    Display::Instance().Render();
    Display::Instance().Present();
  }
  auto again = Text::rasterizationCount() - rasterized;
  state.counters["rasterizations_per_frame"] =
      benchmark::Counter(static_cast<double>(again), benchmark::Counter::kAvgIterations);
  state.counters["drawn_per_frame"] =
      benchmark::Counter(static_cast<double>(Display::Instance().renderedFrames() - drawn),
                         benchmark::Counter::kAvgIterations);
  if (again != 0) state.SkipWithError("unchanged texts were rasterized again");
  engine.Reset();
  Display::Instance().Close();
}

// The whole screen drawn again.
void BM_RenderFrame(benchmark::State& state) {
  RunFrames(state, Change::Everything);
}
// One image moves: only its old and new place are drawn again.
void BM_RenderOneImageMoves(benchmark::State& state) {
  RunFrames(state, Change::OneImage);
}
// Nothing changes: the frame is recorded, compared and not drawn.
void BM_RenderUnchangedFrame(benchmark::State& state) {
  RunFrames(state, Change::Nothing);
}
// The whole screen under a fade: every pixel blended, every frame.
void BM_RenderFadingFrame(benchmark::State& state) {
  RunFrames(state, Change::Fading);
}
// A dial of 540 to 940 pixels growing: its box drawn again with a new circle each frame.
void BM_RenderGrowingDial(benchmark::State& state) {
  RunFrames(state, Change::DialGrows);
}

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RenderOneImageMoves)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RenderUnchangedFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RenderFadingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RenderGrowingDial)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
