// Frames of Time precision at 1080 x 1920 on the software renderer while its stopwatch
// runs, the level's busiest moment: the display is rewritten every frame. Logic and
// drawing of one frame, and logic alone.
#include "level_bench.h"
#include "levels/time/level_object_time.h"

namespace {

LevelObject_Time* StartRunning(LevelBench& bench) {
  return bench.Start<LevelObject_Time>("时间精准", [](LevelObject_Time& lo) {
    // The stopwatch runs for as long as the benchmark does.
    lo.timeLimit = 0.0f;
  });
}

void BM_TimeRunningFrame(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartRunning(bench);
  if (!level) return;
  for (int i = 0; i < 30; ++i) LevelBench::Frame();
  for (auto _ : state) LevelBench::Frame();
  if (level->isClick) state.SkipWithError("the stopwatch stopped");
}

void BM_TimeRunningLogic(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartRunning(bench);
  if (!level) return;
  for (int i = 0; i < 30; ++i) LevelBench::Frame();
  for (auto _ : state) zv::Engine::Instance().Frame(1.0 / 60.0);
  if (level->isClick) state.SkipWithError("the stopwatch stopped");
}

BENCHMARK(BM_TimeRunningFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_TimeRunningLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
