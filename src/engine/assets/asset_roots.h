#pragma once

#include <string>
#include <string_view>

namespace zv {

// Where authored files live: the content folder (text data) and the asset folder (built
// sprites and sounds). Each is, in this order: the environment variable of the same name
// (ZORVANE_CONTENT_DIR, ZORVANE_ASSET_DIR), an installed copy next to the executable
// (../share/zorvane/content, ../share/zorvane/assets), the build tree's folders.
class AssetRoots {
 public:
  static const std::string& ContentDir();
  static const std::string& AssetDir();
  // Overrides for tools and tests; an empty path goes back to discovery.
  static void SetContentDir(std::string dir);

  // The file a relative asset path names under a root, or empty when the path could
  // point outside it (absolute, or with a ".." part).
  static std::string Under(const std::string& root, std::string_view relative);
};

}  // namespace zv
