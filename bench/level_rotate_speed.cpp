// Frames of Rotation speed at 1080 x 1920 on the software renderer while the dial spins
// at full speed with the whirr playing and a point scored every few frames, the busiest
// moment of the level: logic and drawing of one frame.
#include "level_bench.h"
#include "levels/rotate_speed/level_object_rotate_speed.h"

namespace {

void BM_RotateSpeedSpinningFrame(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = bench.Start<LevelObject_RotateSpeed>(
      "旋转速度", [](LevelObject_RotateSpeed& lo) { lo.timeLimit = 0.0f; });
  if (!level || !level->rotateObject) return;
  float angle = 0.0f;
  for (auto _ : state) {
    angle = angle >= 320.0f ? 0.0f : angle + 40.0f;
    level->rotateObject->SetRotation(angle);
    LevelBench::Frame();
  }
  if (level->score == 0) state.SkipWithError("the dial scored no turn");
}

BENCHMARK(BM_RotateSpeedSpinningFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
