#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_listeners.h"
#include "platform/ads/ad_types.h"

namespace zv::platform {

// What the advertising facade needs of an ad network: start-up, one rewarded-video
// placement and one banner placement by id, and the listeners their events go to.
class AdBackend {
 public:
  virtual ~AdBackend() = default;

  // False for a back-end that never shows anything: screens then skip their offers.
  virtual bool showsAds() const = 0;

  virtual void SetChannel(const std::string& channel) = 0;
  virtual void GetUserLocation(std::shared_ptr<LocationListener> listener) = 0;
  virtual void SetDebugLog(bool enabled) = 0;
  virtual bool Init(const std::string& appId, const std::string& appKey) = 0;

  virtual void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) = 0;
  virtual void LoadRewardedVideo(const std::string& placementId, const AdExtras& extras) = 0;
  virtual bool HasRewardedVideoReady(const std::string& placementId) const = 0;
  virtual void ShowRewardedVideo(const std::string& placementId) = 0;

  virtual void SetBannerListener(std::shared_ptr<BannerListener> listener) = 0;
  virtual void LoadBanner(const std::string& placementId, const AdExtras& extras) = 0;
  virtual void ShowBanner(const std::string& placementId, AdBannerPosition position) = 0;
  virtual void HideBanner(const std::string& placementId) = 0;
  virtual void ReshowBanner(const std::string& placementId) = 0;
};

}  // namespace zv::platform
