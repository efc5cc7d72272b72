// The save store reading a damaged index and data copy: it must load what it can, never
// crash, and write a readable store back.
#include <memory>

#include "core/level_save_data.h"
#include "fuzz_support.h"
#include "save/save_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bytes before the first zero byte become the index and the rest the second Level copy; without
  // a zero byte that copy is empty.
  auto [index, level] = fuzz::TwoParts(fuzz::Text(data, size));
  std::map<std::string, std::string> storage;
  storage["AllFileName_First"] = index;
  storage["Level_Second"] = level;
  // The other Level copy is intact, so the store meets one good and one fuzzed copy of the same
  // file.
  storage["Level_First"] =
      R"({"色彩感知":"{\"score\":3,\"isPass\":true,\"playCount\":2}","TimeStamp_Irreplaceable":1})";
  SaveManager::Init(std::make_unique<fuzz::MemorySave>(&storage));
  if (SaveManager::HasFile("Level")) {
    auto file = SaveManager::allFileMessage.find("Level");
    if (file != SaveManager::allFileMessage.end() && file->second.is_object())
      for (auto it = file->second.begin(); it != file->second.end(); ++it)
        (void)SaveManager::LoadObject<LevelSaveData>("Level", it.key());
  }
  SaveManager::SaveObject("Level", "色彩感知", LevelSaveData{1, true, 1});
  // Starting again on the same storage makes the check below read what SaveObject wrote there, not
  // what was left in memory.
  SaveManager::Init(std::make_unique<fuzz::MemorySave>(&storage));
  if (!SaveManager::LoadObject<LevelSaveData>("Level", "色彩感知")) __builtin_trap();
  SaveManager::saveMethod.reset();
  return 0;
}
