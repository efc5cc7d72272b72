// One frame of engine logic on a screen of 400 buttons under three nested canvas groups:
// every button reads the groups above it each frame to update its look.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace {

using namespace zv;

void BM_ButtonLooks(benchmark::State& state) {
  Engine& engine = Engine::Instance();
  engine.Reset();
  Node* parent = engine.scene().root()->CreateRectChild("Canvas");
  parent->AddComponent<Canvas>();
  for (int depth = 0; depth < 3; ++depth) {
    parent = parent->CreateRectChild("Group" + std::to_string(depth));
    parent->AddComponent<CanvasGroup>();
    // Plain nodes between the groups, as layouts nest.
    parent = parent->CreateRectChild("Layout")->CreateRectChild("Panel");
  }
  for (int i = 0; i < 400; ++i) {
    Node* n = parent->CreateRectChild("Button" + std::to_string(i));
    n->AddComponent<Image>();
    n->AddComponent<Button>();
  }
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  engine.Reset();
}
BENCHMARK(BM_ButtonLooks)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
