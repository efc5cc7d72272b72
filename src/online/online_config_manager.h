#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/scene/object.h"
#include "online/online_config_type.h"
#include "online/online_config_ui_manager.h"

namespace zv {
class Canvas;
}

namespace OnlineConfigMng {

class DownloadHandler;
namespace VersionUpdate {
class CheckVersionUpdate;
}
namespace APPRecommend {
class MultiAPPRecommend;
}
namespace GameNotice {
class ShowGameNotice;
}

// The module's state once its documents are downloaded: the feature objects built from
// them, the canvas that hosts the panels, the panel manager and the icon downloader.
class OnlineConfigManager : public std::enable_shared_from_this<OnlineConfigManager> {
 public:
  static constexpr const char* kCanvasPath = "Prefab/Panel/OnlineConfigCanvas";

  // The manager set up last; features and panels reach the module's state through it.
  static std::shared_ptr<OnlineConfigManager> instance;

  std::unique_ptr<OnlineConfigUIManager> uiManager;
  std::unique_ptr<VersionUpdate::CheckVersionUpdate> checkVer;
  std::unique_ptr<APPRecommend::MultiAPPRecommend> appRecommend;
  std::unique_ptr<GameNotice::ShowGameNotice> gameNotice;
  zv::Handle<zv::Canvas> onlineConfigCanvas;
  zv::Handle<DownloadHandler> downloadHandler;
  std::string canvasPath = kCanvasPath;
  // The installed app as the documents are compared against (this build's by default).
  std::string appVersion;
  std::string appPackageName;

  ~OnlineConfigManager();

  const std::string& LocalLanguageId() const { return languageId_; }
  const std::string& LocalPlatformId() const { return platformId_; }
  const std::map<OnlineConfigType, std::string>& OnlineConfigDict() const { return dict_; }
  // Documents that came with the game rather than from a server: only their icons may be
  // files of the game.
  bool IsBundled(OnlineConfigType type) const { return bundled_.count(type) > 0; }

  // A manager is always held by a shared pointer (Init publishes it as the instance).
  static std::shared_ptr<OnlineConfigManager> Create() {
    return std::shared_ptr<OnlineConfigManager>(new OnlineConfigManager());
  }

  // Parses the documents and builds the canvas. A document that cannot be parsed is
  // logged with its name and the member at fault; nothing is built and false returned.
  bool Init(const std::string& platformId, const std::string& languageId,
            const std::map<OnlineConfigType, std::string>& onlineConfigDict,
            std::set<OnlineConfigType> bundled = {});

 private:
  OnlineConfigManager();
  std::string platformId_;
  std::string languageId_;
  std::map<OnlineConfigType, std::string> dict_;
  std::set<OnlineConfigType> bundled_;
};

}  // namespace OnlineConfigMng
