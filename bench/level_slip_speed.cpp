// Frames of Slide speed at 1080 x 1920 on the software renderer while a slide scores on
// every frame (both pads moving fast), the busiest moment of the level: the logic of one
// frame alone, and logic with drawing.
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "level_bench.h"
#include "levels/slip_speed/level_object_slip_speed.h"

namespace {

void Slide(benchmark::State& state, bool draw) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = bench.Start<LevelObject_SlipSpeed>(
      "滑动速度", [](LevelObject_SlipSpeed& lo) { lo.timeLimit = 0.0f; });
  if (!level) return;
  zv::Input::SetAxisOverride(LevelObject_SlipSpeed::kLeftAxis, {0.0f, -60.0f});
  zv::Input::SetAxisOverride(LevelObject_SlipSpeed::kRightAxis, {0.0f, -60.0f});
  auto step = [draw] {
    if (draw) {
      LevelBench::Frame();
    } else {
      zv::Engine::Instance().Frame(1.0 / 60.0);
    }
  };
  step();
  if (level->score == 0) {
    state.SkipWithError("no slide scored");
  } else {
    for (auto _ : state) step();
  }
  zv::Input::ClearAxisOverride(LevelObject_SlipSpeed::kLeftAxis);
  zv::Input::ClearAxisOverride(LevelObject_SlipSpeed::kRightAxis);
}

void BM_SlipSpeedSlidingLogic(benchmark::State& state) {
  Slide(state, false);
}

void BM_SlipSpeedSlidingFrame(benchmark::State& state) {
  Slide(state, true);
}

BENCHMARK(BM_SlipSpeedSlidingLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SlipSpeedSlidingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
