// The final report's heaviest frame: the radar chart growing a revealed value (a mesh
// rebuild every step) while the headline counts up and the bar fills. Logic and mesh
// only, no rendering. Target: median at most 0.5 ms in a Release build.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "ui/end_panel.h"
#include "ui/radar_map.h"
#include "ui/screen_layouts.h"

namespace {

const std::vector<float> kScores{0.93f, 0.72f, 0.5f, 0.86f, 0.3f};

void BM_ReportRevealFrame(benchmark::State& state) {
  zv::Log::SetQuiet(true);
  zv::HeadlessDriver driver;
  zv::Node* ui = driver.scene().root()->CreateRectChild("UIRoot");
  EndPanel* panel = screen_layouts::BuildEndPanel(ui);
  RadarMap* radar = panel->radarMap.get();
  int reveals = 0;
  for (auto _ : state) {
    if (!radar->twnner.running()) {
      state.PauseTiming();
      // Each attribute in turn, from the first again after the fifth.
      if (panel->messageIndex < 0 || panel->messageIndex >= 4) {
        panel->Show();
        panel->scores = kScores;
      } else {
        driver.RunUntil([&] { return panel->nextButton->interactable(); }, 5.0);
        panel->OnClickNextButton();
      }
      driver.RunUntil([&] { return radar->twnner.running(); }, 5.0);
      ++reveals;
      state.ResumeTiming();
    }
    driver.RunFrames(1);
    benchmark::DoNotOptimize(radar->mesh().vertices.data());
  }
  state.counters["reveals"] = reveals;
}
BENCHMARK(BM_ReportRevealFrame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
