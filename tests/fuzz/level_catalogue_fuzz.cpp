// The level catalogue from a damaged levels.json, with stored progress beside it.
#include <memory>

#include "core/level_system.h"
#include "fuzz_support.h"
#include "save/save_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::map<std::string, std::string> storage;
  // The storage is new and empty for each input, so progress from an earlier one cannot affect the
  // unlock checks.
  SaveManager::Init(std::make_unique<fuzz::MemorySave>(&storage));
  LevelSystem catalogue;
  catalogue.Init(fuzz::Text(data, size));
  for (auto& [name, item] : catalogue.levelDic) {
    (void)item->IsUnlock();
    (void)item->GetNotUnlockReasonString();
  }
  // Drops the static back-end before storage, whose address it was given, goes out of scope.
  SaveManager::saveMethod.reset();
  return 0;
}
