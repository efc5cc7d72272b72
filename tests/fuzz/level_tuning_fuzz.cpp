// A level's tuning from a damaged content/levels/*.json.
#include "fuzz_support.h"
#include "levels/find_diamond/find_diamond_config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FindDiamondTuning tuning = ParseFindDiamondTuning(fuzz::Text(data, size));
  // Even empty or broken input must yield at least one config; the trap turns an empty list into a
  // crash.
  if (tuning.configs.empty()) __builtin_trap();
  return 0;
}
