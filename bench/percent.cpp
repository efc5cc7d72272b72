// Percentile lookup on a level table of 1,000 distinct scores.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/score_to_rank.h"

namespace {

// Both benchmarks and their repetitions call this; the flag lets only the first call build the
// table.
void LoadTable() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  std::string text = "header\n";
  std::mt19937 rng(1);
  for (int s = 1; s <= 1000; ++s)
    text += "Bench得分/" + std::to_string(s * 3) + "\t" + std::to_string(rng() % 500) + "\n";
  ScoreToRank::Init(text);
}

std::vector<int> Scores() {
  std::mt19937 rng(2);
  // The loops wrap with a mask of 4095, so index 4096 reads element 0; size and mask must change
  // together.
  std::vector<int> scores(4096);
  // Draws 1 to 3000 against rows at multiples of 3: 6 matches a row, 7 falls between two.
  for (int& s : scores) s = static_cast<int>(rng() % 3000) + 1;
  return scores;
}

void BM_RawPercent(benchmark::State& state) {
  LoadTable();
  std::vector<int> scores = Scores();
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(ScoreToRank::GetPercent("Bench", scores[i++ & 4095]));
}
BENCHMARK(BM_RawPercent)->Repetitions(9)->ReportAggregatesOnly(true);

// The fixed seed in Scores gives this the same inputs as BM_RawPercent, so their times compare
// directly.
void BM_DisplayPercent(benchmark::State& state) {
  LoadTable();
  std::vector<int> scores = Scores();
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(ScoreToRank::GetDisplayPercent("Bench", scores[i++ & 4095]));
}
BENCHMARK(BM_DisplayPercent)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
