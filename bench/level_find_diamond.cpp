// Frames of Find the diamond at 1080 x 1920 on the software renderer while its board
// slides without pause (every trial is sliding steps, two-line steps half the time), the
// busiest phase of the level: logic and drawing of one frame.
#include "level_bench.h"
#include "levels/find_diamond/level_object_find_diamond.h"

namespace {

void BM_FindDiamondSlidingFrame(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = bench.Start<LevelObject_FindDiamond>("动态视力", [](LevelObject_FindDiamond& lo) {
    lo.timeLimit = 0.0f;
    lo.configs = {{1, 4, 0.0f, 100000, 50}};
  });
  if (!level) return;
  // Past the opening show and cover, into the slides.
  for (int i = 0; i < 30; ++i) LevelBench::Frame();
  for (auto _ : state) LevelBench::Frame();
  if (!level->isShowing) state.SkipWithError("the board stopped sliding");
}

BENCHMARK(BM_FindDiamondSlidingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
