// Frames of Control precision at 1080 x 1920 on the software renderer at its busiest: turn
// after turn the board grows, tips over about its pivot, the figure walks, the camera pans,
// a recycled board drops in and a recycled platform rises. Logic and drawing of one frame,
// and logic alone.
#include "engine/core/random.h"
#include "level_bench.h"
#include "levels/control_precision/control_precision_controller.h"
#include "levels/control_precision/level_object_control_precision.h"

namespace {

// Holds the finger for the length that lands on the next platform's middle, whenever
// input is open; so turns follow one another and every phase of a turn is measured.
void Play(LevelObject_ControlPrecision& level) {
  ControlPrecisionController* c = level.controller.get();
  if (!c || c->systemPerformAction || c->extendingWood) return;
  const double now = zv::Engine::Instance().time().time;
  const double hold = (c->currentGapLength + 0.5 * c->currentPlatformLength - 2.5) / 6.0;
  c->StartMakingWood(now);
  c->EndMakingWood(now + hold);
}

template <bool kDraw>
void BridgeFrames(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  zv::Random::InitState(3);
  auto* level = bench.Start<LevelObject_ControlPrecision>("控制精准");
  if (!level) return;
  for (int i = 0; i < 120; ++i) {
    Play(*level);
    LevelBench::Frame();
  }
  for (auto _ : state) {
    Play(*level);
    if (kDraw)
      LevelBench::Frame();
    else
      zv::Engine::Instance().Frame(1.0 / 60.0);
  }
  if (level->done) state.SkipWithError("a board missed");
}

void BM_ControlPrecisionTurnFrame(benchmark::State& state) {
  BridgeFrames<true>(state);
}
void BM_ControlPrecisionTurnLogic(benchmark::State& state) {
  BridgeFrames<false>(state);
}

BENCHMARK(BM_ControlPrecisionTurnFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ControlPrecisionTurnLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
