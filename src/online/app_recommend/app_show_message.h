#pragma once

#include <string>

#include "engine/render/sprite.h"

namespace OnlineConfigMng::APPRecommend {

// One app as the panels show it.
struct AppShowMessage {
  zv::SpritePtr appIcon;
  std::string appName;
  std::string appIntro;
  std::string appDownloadURL;
};

}  // namespace OnlineConfigMng::APPRecommend
