#pragma once

#include <string>

// The build's accounts with the advertising SDK and the analytics library, read from
// "sdk_config.json" in the content folder so that no key sits in the code.
struct SdkConfig {
  std::string adAppId;
  std::string adAppKey;
  std::string adBannerId;
  std::string adVideoId;
  std::string androidAppId;
  std::string iosAppId;
  std::string talkingDataKey;

  // The configuration of this build, read once; missing or damaged entries are logged
  // and left empty (the SDKs then refuse to start and the game plays on without them).
  static const SdkConfig& Current();
  static SdkConfig Load(const std::string& path);
};
