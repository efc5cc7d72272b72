// The busiest frame of Number memory at 1080 x 1920 on its full board: a trial numbering
// all twelve colours' tiles is tapped through in the frame its numbers hide (twelve
// judged taps, the score, the sounds and the pause started), and the frame in which the
// next trial draws its tiles. The frames between them run untimed. Logic alone, and
// logic with drawing.
#include "level_bench.h"
#include "levels/memory/level_object_memory.h"

namespace {

LevelObject_Memory* StartLongTrials(LevelBench& bench) {
  return bench.Start<LevelObject_Memory>("瞬间记忆", [](LevelObject_Memory& lo) {
    lo.timeLimit = 0.0f;
    lo.lifeMax = 3;
    lo.configs = {{12, 0.2f, 1}};
  });
}

void LogicFrame() {
  zv::Engine::Instance().Frame(1.0 / 60.0);
}

template <void (*Frame)()>
void BusiestFrames(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartLongTrials(bench);
  if (!level) return;
  for (auto _ : state) {
    state.PauseTiming();
    while (level->isShowing) LogicFrame();
    state.ResumeTiming();
    // Every tile in order, in one frame.
    while (!level->resoult.empty()) level->Click(level->resoult.front());
    Frame();
    state.PauseTiming();
    while (level->resoult.empty()) LogicFrame();
    state.ResumeTiming();
    // The frame in which the next trial was drawn, drawn.
    Frame();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_MemoryBusiestLogic(benchmark::State& state) {
  BusiestFrames<&LogicFrame>(state);
}

void BM_MemoryBusiestFrame(benchmark::State& state) {
  BusiestFrames<&LevelBench::Frame>(state);
}

BENCHMARK(BM_MemoryBusiestLogic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_MemoryBusiestFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
