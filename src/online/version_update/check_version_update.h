#pragma once

#include <map>
#include <string>

#include "online/online_document.h"

namespace OnlineConfigMng::VersionUpdate {

// The online version document and the update check built on it.
class CheckVersionUpdate {
 public:
  struct OnlineVersionInfo {
    std::map<std::string, std::string> latestVersionDict;
    std::map<std::string, std::string> minimumVersionDict;
    // language id -> (version text -> what that version changed), in document order.
    std::map<std::string, OrderedTable> updateDict;
    std::map<std::string, std::string> updatePathDict;
    std::map<std::string, std::string> customedParamDict;
  };

  const std::string& OnlineVersionData() const { return data_; }
  const OnlineVersionInfo& OnlineVersionInfos() const { return info_; }

  // Stores and parses the document; throws DocumentError for a malformed one.
  void Init(const std::string& onlineVersionText);
  // -1 up to date, 0 an optional update was offered, 1 a forced one.
  int CheckVersion();
  // The change texts of versions newer than localVersion, one a line.
  std::string GetUpdateTexts(int localVersion) const;

 private:
  void ParseOnlineData();
  std::string data_;
  OnlineVersionInfo info_;
};

}  // namespace OnlineConfigMng::VersionUpdate
