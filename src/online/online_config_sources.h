#pragma once

#include <string>
#include <string_view>

#include "online/online_documents.h"

namespace OnlineConfigMng {

// Where the documents come from. The root is "off" (none), "bundled" (the documents that
// ship with the game, named in content/online.json) or an http(s) URL under which the
// documents lie by their file names.
class OnlineConfigSources {
 public:
  static constexpr std::string_view kOff = "off";
  static constexpr std::string_view kBundled = "bundled";

  // The URLs for a root; a root that is none of the three forms is logged and gives none.
  static OnlineConfigUrls ForRoot(std::string_view root);
  // The URLs for the --online-root of this run.
  static OnlineConfigUrls ForThisRun();

  // The folder of the bundled documents, and its file:// URL (ending in '/').
  static std::string BundledFolder();
  static std::string BundledRootUrl();
  // True for a file:// URL of a plain file inside the bundled folder: the only local
  // files the module may read.
  static bool IsBundledUrl(std::string_view url);
  // A URL taken from a document, made usable: http and https as they are; in a bundled
  // document also a path relative to the bundled folder. Anything else is logged (with
  // what it was for) and answered with an empty text.
  static std::string ResolveDocumentUrl(std::string_view url, bool fromBundledDocument,
                                        std::string_view usage);
  // A link to hand to the system: only http and https (logged otherwise, empty).
  static std::string CheckedLink(std::string_view url, std::string_view usage);
};

}  // namespace OnlineConfigMng
