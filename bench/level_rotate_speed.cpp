// Frames of Rotation speed at 1080 x 1920 on the software renderer while the dial spins
// at full speed (40 degrees a frame) with the whirr playing and a point every nine frames,
// the busiest moment of the level: the logic of one frame alone, and logic with drawing.
#include "engine/runtime/engine.h"
#include "level_bench.h"
#include "levels/rotate_speed/level_object_rotate_speed.h"

namespace {

void Spin(benchmark::State& state, bool draw) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = bench.Start<LevelObject_RotateSpeed>(
      "旋转速度", [](LevelObject_RotateSpeed& lo) { lo.timeLimit = 0.0f; });
  if (!level || !level->rotateObject) return;
  float angle = 0.0f;
  auto step = [&] {
    angle = angle >= 320.0f ? 0.0f : angle + 40.0f;
    level->rotateObject->SetRotation(angle);
    if (draw) {
      LevelBench::Frame();
    } else {
      zv::Engine::Instance().Frame(1.0 / 60.0);
    }
  };
  // Two turns before measuring, so the turns are known to count.
  for (int i = 0; i < 18; ++i) step();
  if (level->score == 0) {
    state.SkipWithError("the dial scored no turn");
    return;
  }
  for (auto _ : state) step();
}

void BM_RotateSpeedSpinningLogic(benchmark::State& state) {
  Spin(state, false);
}

void BM_RotateSpeedSpinningFrame(benchmark::State& state) {
  Spin(state, true);
}

BENCHMARK(BM_RotateSpeedSpinningLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RotateSpeedSpinningFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
