// The game notices document as a server may send it, damaged: it is taken or refused with
// a reason, never a crash, and the version range of every notice reads as numbers.
#include "fuzz_support.h"
#include "online/game_notice/show_game_notice.h"
#include "online_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto manager = fuzz::ParseOnline(OnlineConfigType::GameNotice, fuzz::Text(data, size));
  if (!manager) return 0;
  if (!manager->gameNotice) __builtin_trap();
  for (const auto& [key, notice] : manager->gameNotice->NoticeInfos().noticesInfoDict) {
    if (notice.minVersion.has_value() != notice.maxVersion.has_value()) __builtin_trap();
    if (notice.minVersion) fuzz::CheckVersionText(*notice.minVersion);
    if (notice.maxVersion) fuzz::CheckVersionText(*notice.maxVersion);
  }
  return 0;
}
