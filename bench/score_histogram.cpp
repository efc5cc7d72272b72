// The result panel's distribution: binning a level's real score table, and rebuilding the
// histogram's mesh as it grows (one rebuild a frame during the bar's rise). Logic and mesh
// only, no rendering. Target: each well under 0.1 ms in a Release build.
#include "ui/score_histogram.h"

#include <benchmark/benchmark.h>

#include "core/score_distribution.h"
#include "core/score_to_rank.h"
#include "engine/core/log.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/scene.h"

namespace {

// Find the diamond's table, the one with the most scores.
constexpr const char* kLevel = "动态视力";

void LoadTables() {
  zv::Log::SetQuiet(true);
  ScoreToRank::Init();
}

void BM_DistributionFromTable(benchmark::State& state) {
  LoadTables();
  for (auto _ : state) benchmark::DoNotOptimize(ScoreDistribution::ForLevel(kLevel));
}
BENCHMARK(BM_DistributionFromTable)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_HistogramGrowFrame(benchmark::State& state) {
  LoadTables();
  zv::HeadlessDriver driver;
  zv::Node* root = driver.scene().root()->CreateRectChild("UIRoot");
  ScoreHistogram* histogram =
      BuildScoreHistogram(root, "Histogram", {0.0f, 0.0f}, {720.0f, 250.0f});
  histogram->Show(ScoreDistribution::ForLevel(kLevel), 17, 31);
  int step = 0;
  for (auto _ : state) {
    histogram->SetReveal(static_cast<float>(step++ % 60) / 59.0f);
    benchmark::DoNotOptimize(histogram->mesh().vertices.data());
  }
}
BENCHMARK(BM_HistogramGrowFrame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
