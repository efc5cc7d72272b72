// Frames of Stick catch at 1080 x 1920 on the software renderer with the stick dropped at
// once on every turn, so that nearly every frame has it falling under physics, a catch
// zone query and the miss trigger in play: the logic of one frame alone (physics steps
// included), and logic with drawing.
#include "engine/animation/animation_player.h"
#include "engine/runtime/engine.h"
#include "level_bench.h"
#include "levels/tack_stick/level_object_tack_stick.h"
#include "levels/tack_stick/tack_stick_game_scene_controller.h"

namespace {

void Fall(benchmark::State& state, bool draw) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = bench.Start<LevelObject_TackStick>("反应1", [](LevelObject_TackStick& lo) {
    lo.lifeMax = 99;
    zv::Node* world = lo.scenePrefab.get();
    auto* controller = world ? world->GetComponent<TackStickGameSceneController>() : nullptr;
    if (!controller) return;
    controller->configs = {{4.0f, 1, 1, {0.0f, 0.0f}}};
    if (zv::Node* hand = world->FindDeep("UpHand"))
      if (auto* player = hand->GetComponent<zv::AnimationPlayer>()) player->SetDuration(0.02f);
  });
  if (!level || !level->sceneController) return;
  auto step = [&] {
    // A tap every frame: one is examined per turn.
    level->Click();
    level->life = 99.0f;
    if (draw) {
      LevelBench::Frame();
    } else {
      zv::Engine::Instance().Frame(1.0 / 60.0);
    }
  };
  for (int i = 0; i < 60; ++i) step();
  if (level->sceneController->configIndex == 0) {
    state.SkipWithError("no turn ended");
    return;
  }
  for (auto _ : state) step();
}

void BM_TackStickFallingLogic(benchmark::State& state) {
  Fall(state, false);
}

void BM_TackStickFallingFrame(benchmark::State& state) {
  Fall(state, true);
}

BENCHMARK(BM_TackStickFallingLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_TackStickFallingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
