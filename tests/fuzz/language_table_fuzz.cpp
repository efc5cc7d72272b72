// The language table from a damaged language.json, each of its texts used as a composite
// format with arguments.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "services/composite_format.h"
#include "services/multilang_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(fuzz::Text(data, size));
  MutilangManager::SetTableSource([&] { return input; });
  MutilangManager::ClearCache();
  MutilangManager::Init();
  const std::vector<std::string> args = {"1", "超越", std::string(40, 'x')};
  if (MutilangManager::LangConfigDic)
    for (const auto& [key, text] : *MutilangManager::LangConfigDic)
      (void)MutilangManager::GetMuti(key, args);
  // The input itself as a format.
  (void)CompositeFormat(input, args);
  return 0;
}
