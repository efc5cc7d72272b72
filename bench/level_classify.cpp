// Frames of Card classification at 1080 x 1920 while a card is sorted every third frame,
// so cards are always flying out and fading while the stack slides forward and a new card
// fades in: the logic of one frame alone, and logic plus drawing on the software renderer.
#include "engine/runtime/engine.h"
#include "level_bench.h"
#include "levels/classify/level_object_classify.h"

namespace {

void SortingFrames(benchmark::State& state, bool draw) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = bench.Start<LevelObject_Classify>(
      "反应2", [](LevelObject_Classify& lo) { lo.timeLimit = 0.0f; });
  if (!level) return;
  int frame = 0;
  for (int i = 0; i < 30; ++i) LevelBench::Frame();
  for (auto _ : state) {
    if (frame++ % 3 == 0) level->OnClick(frame % 2 == 0 ? 1 : -1);
    if (draw)
      LevelBench::Frame();
    else
      zv::Engine::Instance().Frame(1.0 / 60.0);
  }
  if (level->madeCards() > static_cast<std::size_t>(level->showCount) + 8)
    state.SkipWithError("the free list did not reuse the cards");
}

void BM_ClassifySortingLogicFrame(benchmark::State& state) {
  SortingFrames(state, false);
}

void BM_ClassifySortingFrame(benchmark::State& state) {
  SortingFrames(state, true);
}

BENCHMARK(BM_ClassifySortingLogicFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ClassifySortingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
