// Keyboard focus on the busiest screen: the level selection, groups unfolded in turn (the
// last one stays open), part of the list scrolled out of sight. A navigation key walks
// every button with a raycast at its centre; a frame with the ring shown places it. Target:
// a Tab at most 1 ms, a frame's ring upkeep at most 0.1 ms, in a Release build.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_scene.h"
#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/headless_driver.h"
#include "engine/ui/focus_navigator.h"
#include "ui/game_manager_screens.h"
#include "ui/level_select.h"
#include "ui/level_select_item.h"
#include "ui/title_panel.h"

namespace {

std::unique_ptr<zv::HeadlessDriver> OpenUnfoldedSelection() {
  zv::Log::SetQuiet(true);
  auto driver = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
  driver->Advance(3.0);
  GameManager* gm = GameManager::instance.get();
  GameManagerScreens::Of(gm)->titlePanel->Close();
  GameManagerScreens::Of(gm)->levelSelect->Show();
  driver->Advance(1.0);
  for (auto& group : GameManagerScreens::Of(gm)->levelSelect->items) {
    group->button->Click();
    driver->Advance(0.6);
  }
  return driver;
}

void BM_FocusOrder(benchmark::State& state) {
  auto driver = OpenUnfoldedSelection();
  std::size_t buttons = 0;
  for (auto _ : state) {
    auto order = zv::FocusNavigator::Focusables();
    buttons = order.size();
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["buttons"] = static_cast<double>(buttons);
}
BENCHMARK(BM_FocusOrder)->Repetitions(9)->ReportAggregatesOnly(true);

// The frame's end with the ring on a button (what the navigator adds to every frame).
void BM_RingUpkeep(benchmark::State& state) {
  auto driver = OpenUnfoldedSelection();
  auto& events = zv::EventSystem::Instance();
  events.PostKey(zv::Key::Tab, true);
  driver->RunFrames(1);
  events.PostKey(zv::Key::Tab, false);
  driver->RunFrames(1);
  auto& engine = zv::Engine::Instance();
  for (auto _ : state) engine.onEndOfFrame.Raise();
  state.counters["ring"] = zv::FocusNavigator::Instance().ringShown() ? 1 : 0;
}
BENCHMARK(BM_RingUpkeep)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
