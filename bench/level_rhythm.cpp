// Frames of Rhythm at 1080 x 1920 on the software renderer at its busiest: the marks
// scroll, a tap lands on every beat and the graph of a long run (sixty beats drawn, of a
// thousand) is rebuilt on each one. Logic and drawing of one frame, and logic alone.
#include "level_bench.h"
#include "levels/rhythm/level_object_rhythm.h"
#include "levels/rhythm/rhythm_game_scene_controller.h"

namespace {

LevelObject_Rhythm* StartScrolling(LevelBench& bench) {
  auto* level = bench.Start<LevelObject_Rhythm>("节奏精准", [](LevelObject_Rhythm& lo) {
    if (auto* c = lo.scenePrefab->GetComponent<RhythmGameSceneController>()) c->biteCount = 1000;
  });
  if (!level) return nullptr;
  // Sixty beats, each tapped, so the graph holds sixty points.
  for (int i = 0; i < 60 * 36; ++i) {
    if (i % 36 == 1) level->Click();
    LevelBench::Frame();
  }
  return level;
}

template <bool kDraw>
void RhythmFrames(benchmark::State& state) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = StartScrolling(bench);
  if (!level) return;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 36 == 1) level->Click();
    if (kDraw)
      LevelBench::Frame();
    else
      zv::Engine::Instance().Frame(1.0 / 60.0);
  }
  if (level->sceneController->isEnd) state.SkipWithError("the beats ran out");
}

void BM_RhythmScrollingFrame(benchmark::State& state) {
  RhythmFrames<true>(state);
}
void BM_RhythmScrollingLogic(benchmark::State& state) {
  RhythmFrames<false>(state);
}

// A fixed number of frames, so a run never outlasts its thousand beats.
BENCHMARK(BM_RhythmScrollingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RhythmScrollingLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
