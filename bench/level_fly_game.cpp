// Frames of the flying shooter at 1080 x 1920 on the software renderer with every gun
// firing a volley every 0.4 s, so that some two hundred bullets are in the air, the craft
// steering round the field and the physics stepping: the logic of one frame alone
// (physics included), and logic with drawing.
#include <cmath>

#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "level_bench.h"
#include "levels/fly_game/fly_game_scene_controller.h"
#include "levels/fly_game/level_object_fly_game.h"

namespace {

void Volleys(benchmark::State& state, bool draw) {
  LevelBench bench(state);
  if (!bench.ready()) return;
  auto* level = bench.Start<LevelObject_FlyGame>("反应3", [](LevelObject_FlyGame& lo) {
    lo.lifeMax = 99;
    zv::Node* world = lo.scenePrefab.get();
    if (auto* controller = world ? world->GetComponent<FlyGameSceneController>() : nullptr)
      controller->configs = {{100, 0.4f, 1}};
  });
  if (!level || !level->sceneController) return;
  int frame = 0;
  auto step = [&] {
    // Round and round the field.
    const float t = static_cast<float>(frame++) / 60.0f;
    zv::Input::SetAxisOverride(FlyGameSceneController::kStickAxis, {std::cos(t), std::sin(t)});
    level->life = 99.0f;
    if (draw) {
      LevelBench::Frame();
    } else {
      zv::Engine::Instance().Frame(1.0 / 60.0);
    }
  };
  // Ten seconds: the first bullets are about to expire, the air is full.
  for (int i = 0; i < 600; ++i) step();
  if (level->BulletsInFlight() < 100) {
    state.SkipWithError("the air is not full of bullets");
  } else {
    for (auto _ : state) step();
    state.counters["bullets"] = level->BulletsInFlight();
  }
  zv::Input::ClearAxisOverride(FlyGameSceneController::kStickAxis);
}

void BM_FlyGameVolleysLogic(benchmark::State& state) {
  Volleys(state, false);
}

void BM_FlyGameVolleysFrame(benchmark::State& state) {
  Volleys(state, true);
}

BENCHMARK(BM_FlyGameVolleysLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_FlyGameVolleysFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
