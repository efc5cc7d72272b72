// A whole headless frame of a portrait page (1080 x 1920 units, fitted to the height) in a
// 1920 x 1080 output on the software renderer: an opaque backdrop, a translucent dim over
// it and a card of 40 images. With the argument 1 the backdrop and the dim carry their
// colours out to the window's edges; with 0 the sides stay the clear colour. The ratio of
// the two is what filling the sides costs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/display.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/edge_fill.h"
#include "engine/ui/image.h"

namespace {

using namespace zv;

Image* FullPage(Node* parent, const char* name, Color color, bool sides) {
  Node* n = parent->CreateRectChild(name);
  n->SetFillParent();
  auto* image = n->AddComponent<Image>();
  image->SetColor(color);
  if (sides) n->AddComponent<EdgeFill>();
  return image;
}

void BuildPage(Scene& scene, bool sides) {
  Node* canvasNode = scene.root()->CreateRectChild("Canvas");
  auto* canvas = canvasNode->AddComponent<Canvas>();
  Node* page = canvasNode->CreateRectChild("Page");
  page->SetSizeDelta({1080.0f, 1920.0f});
  page->SetLocalScale(canvas->designSize().y / 1920.0f);
  FullPage(page, "Backdrop", Color::FromHex(0xF7F4EA), sides);
  Node* dim = FullPage(page, "Dim", Color(0.12f, 0.13f, 0.2f, 0.62f), sides)->node();
  Node* card = dim->CreateRectChild("Card");
  card->SetSizeDelta({900.0f, 1200.0f});
  card->AddComponent<Image>()->SetShape(Shape::RoundedRect);
  for (int i = 0; i < 40; ++i) {
    Node* n = card->CreateRectChild("Image" + std::to_string(i));
    n->SetAnchoredPosition({-360.0f + (i % 8) * 100.0f, 400.0f - (i / 8) * 160.0f});
    n->SetSizeDelta({80.0f, 80.0f});
    auto* img = n->AddComponent<Image>();
    img->SetShape(i % 2 ? Shape::Circle : Shape::RoundedRect);
    img->SetCornerRadius(16.0f);
    img->SetColor(Color::FromHex(0x3080ff + i * 997));
  }
}

void BM_WidePageFrame(benchmark::State& state) {
  DisplayOptions o;
  o.headless = true;
  o.width = 1920;
  o.height = 1080;
  if (!Display::Instance().Open(o)) {
    state.SkipWithError(Display::Instance().lastError().c_str());
    return;
  }
  Engine& engine = Engine::Instance();
  engine.Reset();
  BuildPage(engine.scene(), state.range(0) != 0);
  engine.Frame(1.0 / 60.0);
  Display::Instance().Render();
  for (auto _ : state) {
    Display::Instance().Invalidate();
    engine.Frame(1.0 / 60.0);
    Display::Instance().Render();
  }
  engine.Reset();
  Display::Instance().Close();
}

BENCHMARK(BM_WidePageFrame)
    ->ArgName("sides")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
