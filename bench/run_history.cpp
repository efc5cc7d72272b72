// Main-thread cost of the run history on a full file (fifteen levels of fifty runs): the
// append at the end of a level, which reads the level's list and rewrites the file, and the
// read of one level's list, which the level selection does for every entry on a refresh.
#include "core/run_history.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "save/file_saving_method.h"
#include "save/save_manager.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const char* const kLevels[15] = {"色彩感知", "差异感知", "动态视力", "计算能力", "瞬间记忆",
                                 "空间思维", "反应1",    "反应2",    "反应3",    "控制精准",
                                 "时间精准", "节奏精准", "点击速度", "滑动速度", "旋转速度"};

RunRecord Run(const char* level, int score) {
  RunRecord run;
  run.levelName = level;
  run.score = score;
  run.percent = score % 100;
  run.date = "2026-12-25 09:02:41";
  run.seconds = 48.5;
  return run;
}

void BootWithFullHistory(const fs::path& folder) {
  zv::Log::SetQuiet(true);
  SaveManager::Init(std::make_unique<FileSavingMethod>(folder.string()));
  for (const char* level : kLevels)
    for (int i = 0; i < static_cast<int>(RunHistory::kMaxRuns); ++i)
      RunHistory::Append(Run(level, i));
  SaveManager::Flush();
}

void BM_AppendToFullHistory(benchmark::State& state) {
  const zv::test::ScratchFolder scratch("bench-history-append");
  BootWithFullHistory(scratch.path());
  int i = 0;
  for (auto _ : state) {
    RunHistory::Append(Run(kLevels[i % 15], i));
    if (++i % 64 == 0) {
      state.PauseTiming();
      SaveManager::Flush();
      state.ResumeTiming();
    }
  }
  SaveManager::Flush();
  SaveManager::saveMethod.reset();
}
BENCHMARK(BM_AppendToFullHistory)->Iterations(256)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadFullLevelHistory(benchmark::State& state) {
  const zv::test::ScratchFolder scratch("bench-history-load");
  BootWithFullHistory(scratch.path());
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(RunHistory::Load(kLevels[i++ % 15]));
  SaveManager::saveMethod.reset();
}
BENCHMARK(BM_LoadFullLevelHistory)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
