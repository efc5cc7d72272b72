// The more-apps document as a server may send it, damaged: it is taken or refused with a
// reason, never a crash, and every app's display name, whatever it holds, names an icon
// file directly in the icon folder.
#include "fuzz_support.h"
#include "online/app_recommend/multi_app_recommend.h"
#include "online/local_file_store_path.h"
#include "online_fuzz_support.h"

namespace {

void CheckIconFile(const std::string& appName) {
  using OnlineConfigMng::LocalFileStorePath;
  const std::string folder = LocalFileStorePath::IconDirectory();
  const std::string path = LocalFileStorePath::IconFilePath(appName);
  if (path.compare(0, folder.size(), folder) != 0) __builtin_trap();
  const std::string file = path.substr(folder.size());
  if (file.empty() || file == "." || file == ".." || file.size() > 255) __builtin_trap();
  if (file.find('/') != std::string::npos || file.find('\0') != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto manager = fuzz::ParseOnline(OnlineConfigType::MultiAppRecommend, fuzz::Text(data, size));
  if (!manager) return 0;
  if (!manager->appRecommend) __builtin_trap();
  using OnlineConfigMng::APPRecommend::MultiAPPRecommend;
  for (const auto& [key, app] : manager->appRecommend->MultiAppInfos().appInfoDict) {
    for (const auto& [language, texts] : app.languageIntroDict) {
      const std::string* name = MultiAPPRecommend::DisplayName(app, language);
      const auto found = texts.find("name");
      if ((name != nullptr) != (found != texts.end() && !found->second.empty())) __builtin_trap();
      if (name) CheckIconFile(*name);
    }
  }
  return 0;
}
