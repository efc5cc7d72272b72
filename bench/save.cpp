// Main-thread cost of the save store: one SaveValue on the level file, and a boot's Init.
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

void BootWithLevelFile(const fs::path& folder) {
  zv::Log::SetQuiet(true);
  SaveManager::Init(std::make_unique<FileSavingMethod>(folder.string()));
  for (const char* level : kLevels)
    SaveManager::SaveValue("Level", level, R"({"score":123,"isPass":true,"playCount":4})");
  SaveManager::Flush();
}

// The writer is still busy with earlier saves: the call only builds the text and queues it.
// Every flush writes the queued copies to disk outside the timing, so a fixed count keeps
// the run short.
void BM_SaveValueWriterBusy(benchmark::State& state) {
  const zv::test::ScratchFolder scratch("bench-busy");
  const fs::path folder = scratch.path();
  BootWithLevelFile(folder);
  int i = 0;
  for (auto _ : state) {
    SaveManager::SaveValue("Level", kLevels[i % 15],
                           R"({"score":)" + std::to_string(i) + R"(,"isPass":true,"playCount":5})");
    if (++i % 256 == 0) {
      state.PauseTiming();
      SaveManager::Flush();
      state.ResumeTiming();
    }
  }
  SaveManager::saveMethod.reset();
}
BENCHMARK(BM_SaveValueWriterBusy)->Iterations(1024)->Repetitions(9)->ReportAggregatesOnly(true);

// The writer has finished (the usual case after a level): the call also starts a thread.
void BM_SaveValueWriterIdle(benchmark::State& state) {
  const zv::test::ScratchFolder scratch("bench-idle");
  const fs::path folder = scratch.path();
  BootWithLevelFile(folder);
  int i = 0;
  for (auto _ : state) {
    SaveManager::SaveValue("Level", kLevels[i % 15],
                           R"({"score":)" + std::to_string(i) + R"(,"isPass":true,"playCount":5})");
    ++i;
    state.PauseTiming();
    SaveManager::Flush();
    state.ResumeTiming();
  }
  SaveManager::saveMethod.reset();
}
// Each iteration waits for the writer outside the timing, which the library does not see:
// a fixed count keeps the run short.
BENCHMARK(BM_SaveValueWriterIdle)->Iterations(500)->Repetitions(9)->ReportAggregatesOnly(true);

// Boot over three files of four 4 KiB copies each.
void BM_Init(benchmark::State& state) {
  const zv::test::ScratchFolder scratch("bench-init");
  const fs::path folder = scratch.path();
  zv::Log::SetQuiet(true);
  SaveManager::Init(std::make_unique<FileSavingMethod>(folder.string()));
  for (const char* file : {"Level", "setting", "Extra"}) {
    for (int copy = 0; copy < 4; ++copy) {
      for (int k = 0; k < 15; ++k)
        SaveManager::SaveValue(file, kLevels[k], std::string(240, static_cast<char>('a' + copy)));
    }
  }
  SaveManager::Flush();
  for (auto _ : state) {
    SaveManager::Init(std::make_unique<FileSavingMethod>(folder.string()));
    benchmark::DoNotOptimize(SaveManager::allFileMessage);
  }
  state.counters["copyBytes"] = static_cast<double>(fs::file_size(folder / "Level_First"));
  SaveManager::saveMethod.reset();
}
BENCHMARK(BM_Init)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
