#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "online/online_config_type.h"

namespace zv {
class Node;
}

namespace OnlineConfigMng {

class OnlineConfigManager;

// The document URLs of a run; an empty URL switches its feature off.
struct OnlineConfigUrls {
  std::string onlineVersionURL;
  std::string multiAppRecommendURL;
  std::string gameNoticeURL;
};

// A panel a document's feature shows, built in code and registered under
// "Prefab/Panel/<name>".
struct OnlinePanelTemplate {
  const char* name;
  std::shared_ptr<zv::Node> (*build)();
};

// One document of the online configuration: where its URL comes from, how the download
// routine reports it, how it is parsed and which panels show it.
struct OnlineDocument {
  // Puts a parsed feature into a manager.
  using Install = std::function<void(OnlineConfigManager& manager)>;

  OnlineConfigType type;
  // The URL's member in OnlineConfigUrls and its key in content/online.json.
  std::string OnlineConfigUrls::*url;
  const char* settingKey;
  // The document's file name under a served root.
  const char* fileName;
  // The download routine's log lines: after the error text of a failed request, and on
  // success; logText also logs the whole document.
  const char* downloadFailure;
  const char* downloadSuccess;
  bool logText;
  // Builds the feature from the text, to be installed once every document is read;
  // throws DocumentError for a malformed one.
  Install (*parse)(const std::string& text);
  // Runs once the manager is complete (panels and icon downloader ready); may be null.
  void (*start)(OnlineConfigManager& manager);
  std::vector<OnlinePanelTemplate> panels;
};

// Every document, in download order.
const std::vector<OnlineDocument>& OnlineDocuments();

}  // namespace OnlineConfigMng
