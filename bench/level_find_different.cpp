// Frames of Spot the difference at 1080 x 1920 with every cell of both panels marked and
// a puzzle solved in every frame, the busiest the level gets: all markers hidden, drawn
// again and judged each frame. Logic alone, and logic with drawing.
#include "level_bench.h"
#include "levels/find_different/level_object_find_different.h"

namespace {

LevelObject_FindDifferent* StartFullPanels(LevelBench& bench) {
  return bench.Start<LevelObject_FindDifferent>("差异感知", [](LevelObject_FindDifferent& lo) {
    lo.timeLimit = 0.0f;
    lo.configs = {{30, 1}};
  });
}

void BM_FindDifferentFullPanelsLogic(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartFullPanels(bench);
  if (!level) return;
  LevelBench::Frame();
  for (auto _ : state) {
    level->Click(level->resoult);
    zv::Engine::Instance().Frame(1.0 / 60.0);
  }
  if (level->score == 0) state.SkipWithError("no puzzle was solved");
}

void BM_FindDifferentFullPanelsFrame(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartFullPanels(bench);
  if (!level) return;
  LevelBench::Frame();
  for (auto _ : state) {
    level->Click(level->resoult);
    LevelBench::Frame();
  }
  if (level->score == 0) state.SkipWithError("no puzzle was solved");
}

BENCHMARK(BM_FindDifferentFullPanelsLogic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_FindDifferentFullPanelsFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
