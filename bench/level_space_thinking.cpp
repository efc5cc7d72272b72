// Frames of Spatial thinking at 1080 x 1920 while the covered map turns quarter after
// quarter without end, the busiest phase of the level: the logic of one frame alone, and
// logic plus drawing on the software renderer.
#include "engine/runtime/engine.h"
#include "level_bench.h"
#include "levels/space_thinking/level_object_space_thinking.h"

namespace {

void TurningFrames(benchmark::State& state, bool draw) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level =
      bench.Start<LevelObject_SpaceThinking>("空间思维", [](LevelObject_SpaceThinking& lo) {
        lo.timeLimit = 0.0f;
        lo.levelConfigs = {{0.0f, 1000000, 6}};
      });
  if (!level) return;
  // Past the covers closing, into the turns.
  for (int i = 0; i < 70; ++i) LevelBench::Frame();
  for (auto _ : state) {
    if (draw)
      LevelBench::Frame();
    else
      zv::Engine::Instance().Frame(1.0 / 60.0);
  }
  if (level->inputOpen) state.SkipWithError("the map stopped turning");
}

void BM_SpaceThinkingTurningLogicFrame(benchmark::State& state) {
  TurningFrames(state, false);
}

void BM_SpaceThinkingTurningFrame(benchmark::State& state) {
  TurningFrames(state, true);
}

BENCHMARK(BM_SpaceThinkingTurningLogicFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SpaceThinkingTurningFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
