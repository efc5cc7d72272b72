// The online version document as a server may send it, damaged: it is taken or refused
// with a reason, never a crash, and every version text in it reads as a number.
#include "fuzz_support.h"
#include "online/version_update/check_version_update.h"
#include "online_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto manager = fuzz::ParseOnline(OnlineConfigType::OnlineVersion, fuzz::Text(data, size));
  if (!manager) return 0;
  if (!manager->checkVer) __builtin_trap();
  const auto& info = manager->checkVer->OnlineVersionInfos();
  for (const auto& [platform, version] : info.latestVersionDict) fuzz::CheckVersionText(version);
  for (const auto& [platform, version] : info.minimumVersionDict) fuzz::CheckVersionText(version);
  for (const auto& [language, updates] : info.updateDict)
    for (const auto& [version, text] : updates) fuzz::CheckVersionText(version);
  return 0;
}
