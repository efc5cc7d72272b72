// The run history read from a damaged newest copy of its file: it must read what it can,
// never crash, keep at most the cap, and take the next run.
#include <memory>

#include "core/run_history.h"
#include "fuzz_support.h"
#include "save/save_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::map<std::string, std::string> storage;
  storage["AllFileName_First"] = R"({"History":null,"TimeStamp_Irreplaceable":1})";
  storage["History_First"] =
      R"({"动态视力":[{"levelName":"动态视力","score":3,"percent":20,"date":"2026-12-25 09:02:41","seconds":40.5}],"TimeStamp_Irreplaceable":1})";
  storage["History_Second"] = std::string(fuzz::Text(data, size));
  SaveManager::Init(std::make_unique<fuzz::MemorySave>(&storage));
  auto file = SaveManager::allFileMessage.find("History");
  if (file != SaveManager::allFileMessage.end() && file->second.is_object())
    for (auto it = file->second.begin(); it != file->second.end(); ++it)
      if (RunHistory::Load(it.key()).size() > RunHistory::kMaxRuns) __builtin_trap();
  RunRecord run;
  run.levelName = "动态视力";
  run.score = 7;
  RunHistory::Append(run);
  SaveManager::Init(std::make_unique<fuzz::MemorySave>(&storage));
  const std::vector<RunRecord> runs = RunHistory::Load("动态视力");
  if (runs.empty() || runs.back().score != 7) __builtin_trap();
  SaveManager::saveMethod.reset();
  return 0;
}
