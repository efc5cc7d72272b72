/*
 * Icon paths come from one template: cutting its placeholder out gives the folder, filling it
 * gives a file. The root and the template are built on first use and then kept for the run.
 */
#include "online/local_file_store_path.h"

#include "platform/storage/data_paths.h"
#include "platform/storage/file_system.h"

namespace OnlineConfigMng {

namespace {
constexpr std::string_view kPlaceholder = "{0}";
}

const std::string& LocalFileStorePath::OnlineConfigRootPath() {
  static const std::string path = zv::platform::DataPaths::PersistentDataPath() + "/OnlineConfig/";
  return path;
}

const std::string& LocalFileStorePath::MultiAPPRecommend_IconPath() {
  static const std::string path = OnlineConfigRootPath() + "/MultiAppRecommend/{0}";
  return path;
}

std::string LocalFileStorePath::IconDirectory() {
  std::string dir = MultiAPPRecommend_IconPath();
  // The template must contain the placeholder, since erase throws when find returns npos.
  // "MultiAppRecommend/{0}" becomes "MultiAppRecommend/", with the final slash kept.
  dir.erase(dir.find(kPlaceholder), kPlaceholder.size());
  return dir;
}

std::string LocalFileStorePath::IconFilePath(std::string_view appName) {
  std::string path = MultiAPPRecommend_IconPath();
  path.replace(path.find(kPlaceholder), kPlaceholder.size(),
               zv::platform::FileSystem::SafeFileName(appName));
  return path;
}

}  // namespace OnlineConfigMng
