#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "platform/net/web_request.h"

namespace OnlineConfigMng {

// Downloads app icons, stores each as a file in the icon folder and hands the bytes to
// the requester's callback. Several downloads run at once; each reports only to the
// callbacks given with it.
class DownloadHandler : public zv::Component {
 public:
  using VoidByteFunction = std::function<void(const std::vector<std::uint8_t>&)>;

  // Icons larger than this on a side are refused: an icon is drawn small, and a huge
  // picture would only cost memory and time.
  static constexpr int kMaxIconSide = 1024;
  static constexpr std::size_t kMaxIconBytes = 2u << 20;

  // Creates the module's folder and the icon folder.
  void Init();
  // Starts an icon download (OnDownloadFinish may be empty). A second request for the
  // same file while the first is on its way joins it instead of fetching again.
  void MultiAppRecommend_DownloadIconFromServer(const std::string& fileURL,
                                                const std::string& appName,
                                                VoidByteFunction OnDownloadFinish);

  // Downloads started and not finished (a finished one is checked and stored first).
  std::size_t inFlight() const { return pending_.size() + storing_; }

 protected:
  void OnDestroy() override;

 private:
  struct Pending {
    zv::platform::WebRequestPtr request;
    std::vector<VoidByteFunction> callbacks;
  };
  void Finish(const std::string& filePath, const zv::platform::WebRequest& request);

  std::map<std::string, Pending> pending_;
  std::size_t storing_ = 0;
};

}  // namespace OnlineConfigMng
