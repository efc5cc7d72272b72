#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "online/online_document.h"

namespace OnlineConfigMng::GameNotice {

struct NoticeInfo {
  std::optional<std::string> minVersion;
  std::optional<std::string> maxVersion;
  // language id -> text name ("时间", "标题", "正文") -> text.
  std::map<std::string, std::map<std::string, std::string>> multiLanguageInfoDict;
  std::optional<std::string> noticeURL;
  std::map<std::string, std::string> multiLanguageURLButtonDict;
};

struct GameNoticesInfo {
  // Notice key -> notice, in document order.
  std::vector<std::pair<std::string, NoticeInfo>> noticesInfoDict;
  std::map<std::string, std::string> noNoticeDict;
};

// The game notices document; the panel shows its notices.
class ShowGameNotice {
 public:
  const std::string& NoticeData() const { return data_; }
  const GameNoticesInfo& NoticeInfos() const { return info_; }

  // Stores and parses the document; throws DocumentError for a malformed one.
  void Init(const std::string& noticeText);
  // The panel opened by the title screen: each notice only once per device.
  void OpenShowGameNoticePanel_AutoOpen();
  // The panel opened on request: every notice in range.
  void OpenShowGameNoticePanel_OnClick();

 private:
  void ParseGameNoticeData();
  std::string data_;
  GameNoticesInfo info_;
};

}  // namespace OnlineConfigMng::GameNotice
