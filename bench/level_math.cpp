// Frames of Mental arithmetic at 1080 x 1920 while both groups walk without pause (every
// event moves both, back to back, with no wait after it), the busiest phase of the level:
// the logic of one frame alone, and logic plus drawing on the software renderer.
#include "engine/runtime/engine.h"
#include "level_bench.h"
#include "levels/math/level_object_math.h"

namespace {

void WalkingFrames(benchmark::State& state, bool draw) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = bench.Start<LevelObject_Math>("计算能力", [](LevelObject_Math& lo) {
    lo.timeLimit = 0.0f;
    lo.configs = {{100, 0.0f, 0.5f, 1000000, 1}};
  });
  if (!level) return;
  // Into the events, past the first one that can only bring people in.
  for (int i = 0; i < 60; ++i) LevelBench::Frame();
  for (auto _ : state) {
    if (draw)
      LevelBench::Frame();
    else
      zv::Engine::Instance().Frame(1.0 / 60.0);
  }
  if (level->answering()) state.SkipWithError("the events stopped");
}

void BM_MathWalkingLogicFrame(benchmark::State& state) {
  WalkingFrames(state, false);
}

void BM_MathWalkingFrame(benchmark::State& state) {
  WalkingFrames(state, true);
}

BENCHMARK(BM_MathWalkingLogicFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_MathWalkingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
