// Frames of Click speed at 1080 x 1920 with a ball bursting in every frame, the busiest the
// level gets: each frame adds a full burst of particles to those still flying (about 45
// bursts, over 2,000 dots, once it settles). Logic alone, and logic with drawing.
#include "level_bench.h"
#include "levels/click_speed/click_speed_particles.h"
#include "levels/click_speed/level_object_click_speed.h"

namespace {

LevelObject_ClickSpeed* StartBursting(LevelBench& bench) {
  auto* level = bench.Start<LevelObject_ClickSpeed>("点击速度", [](LevelObject_ClickSpeed& lo) {
    lo.timeLimit = 0.0f;
    lo.clickCount = 1;
  });
  if (!level) return nullptr;
  // Until the particles of the first bursts start to die out.
  for (int i = 0; i < 60; ++i) {
    level->Click();
    LevelBench::Frame();
  }
  return level;
}

void BM_ClickSpeedBurstingLogic(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartBursting(bench);
  if (!level) return;
  for (auto _ : state) {
    level->Click();
    zv::Engine::Instance().Frame(1.0 / 60.0);
  }
  state.counters["particles"] = static_cast<double>(level->particleSystem->aliveCount());
}

void BM_ClickSpeedBurstingFrame(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartBursting(bench);
  if (!level) return;
  for (auto _ : state) {
    level->Click();
    LevelBench::Frame();
  }
  state.counters["particles"] = static_cast<double>(level->particleSystem->aliveCount());
}

BENCHMARK(BM_ClickSpeedBurstingLogic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ClickSpeedBurstingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
