// Frames of Colour matrix at 1080 x 1920 on its largest grid (9 x 9), with the odd tile
// found in every frame, the busiest the level gets: a new grid drawn, the layout rebuilt
// and the grid's pop tween started each frame. Logic alone, and logic with drawing.
#include "level_bench.h"
#include "levels/color_matrix/level_object_color_matrix.h"

namespace {

LevelObject_ColorMatrix* StartLargestGrid(LevelBench& bench) {
  return bench.Start<LevelObject_ColorMatrix>("色彩感知", [](LevelObject_ColorMatrix& lo) {
    lo.timeLimit = 0.0f;
    lo.config = {{9, 12.0f, false}};
  });
}

void BM_ColorMatrixLargestGridLogic(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartLargestGrid(bench);
  if (!level) return;
  LevelBench::Frame();
  for (auto _ : state) {
    level->OnClick(level->resoult);
    zv::Engine::Instance().Frame(1.0 / 60.0);
  }
  if (level->gridCount != 9) state.SkipWithError("the grid is not the largest");
}

void BM_ColorMatrixLargestGridFrame(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartLargestGrid(bench);
  if (!level) return;
  LevelBench::Frame();
  for (auto _ : state) {
    level->OnClick(level->resoult);
    LevelBench::Frame();
  }
  if (level->gridCount != 9) state.SkipWithError("the grid is not the largest");
}

BENCHMARK(BM_ColorMatrixLargestGridLogic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ColorMatrixLargestGridFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
