#pragma once

#include <string>
#include <string_view>

namespace OnlineConfigMng {

// Where the module keeps its files: only the app icons, reused across starts.
class LocalFileStorePath {
 public:
  // "<persistent data folder>/OnlineConfig/".
  static const std::string& OnlineConfigRootPath();
  // OnlineConfigRootPath + "/MultiAppRecommend/{0}"; {0} is an app's display name.
  static const std::string& MultiAPPRecommend_IconPath();
  // The icon file of an app: the template filled with the name made safe as one file name,
  // so that every icon lies directly in the icon folder; a name too long for a file name
  // keeps a readable prefix and the hash of the whole name. Writing and reading both use it.
  static std::string IconFilePath(std::string_view appName);
  // The icon folder: the template without its "{0}".
  static std::string IconDirectory();
};

}  // namespace OnlineConfigMng
