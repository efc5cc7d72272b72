#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "online/app_recommend/app_show_message.h"
#include "online/online_document.h"

namespace OnlineConfigMng::APPRecommend {

struct AppInfo {
  std::string packageName;
  // language id -> text name ("name", "introduction") -> text.
  std::map<std::string, std::map<std::string, std::string>> languageIntroDict;
  std::map<std::string, std::string> downloadURLDict;
  std::string appIconURL;
};

struct MultiAppInfo {
  // App key -> app, in display order.
  std::vector<std::pair<std::string, AppInfo>> appInfoDict;
};

// The more-apps document: the apps to recommend, shown by the floating strip and the list.
class MultiAPPRecommend {
 public:
  const std::string& AppRecommendData() const { return data_; }
  const MultiAppInfo& MultiAppInfos() const { return info_; }

  // Parses the document and requests the icons not yet stored.
  void Init(const std::string& appRecommendText);
  // Stores and parses the document; throws DocumentError for a malformed one.
  void Parse(const std::string& appRecommendText);
  // Requests (without a callback) the icon of every app whose icon file is missing.
  void RequestMissingIcons();

  void OpenAppRecommend_FloatingPanel();
  void OpenAppRecommend_ListPanel_OpenDirectly();

  using IconArrived = std::function<void(const std::string& appName, zv::SpritePtr icon)>;

  // The apps a panel shows, in document order: not the running app, only apps with a
  // link for this platform. Apps whose icon is stored come at once, their icons decoded
  // in the background and handed to `icon` (nullptr: the stored file was unusable, the
  // row is to go, and the icon is fetched again). The others are requested and handed
  // to `later`, icon included, when their icon arrives.
  std::vector<AppShowMessage> BuildShowList(std::function<void(AppShowMessage)> later,
                                            IconArrived icon) const;

  // The player's-language display name of an app, or nullptr.
  static const std::string* DisplayName(const AppInfo& app, const std::string& language);

 private:
  std::string data_;
  MultiAppInfo info_;
};

}  // namespace OnlineConfigMng::APPRecommend
