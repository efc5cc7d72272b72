#pragma once

#include "platform/ads/ad_listeners.h"

// The banner listener: the game takes no action on banner events; they are logged so a
// missing banner can be traced. Runs on the SDK's thread.
class BannerCallback : public zv::platform::BannerListener {
 public:
  void onAdLoad(const std::string& placementId) override;
  void onAdLoadFail(const std::string& placementId, const std::string& code,
                    const std::string& message) override;
  void onAdImpress(const std::string& placementId,
                   const zv::platform::AdCallbackInfo& callbackInfo) override;
  void onAdClick(const std::string& placementId,
                 const zv::platform::AdCallbackInfo& callbackInfo) override;
  void onAdCloseButtonTapped(const std::string& placementId,
                             const zv::platform::AdCallbackInfo& callbackInfo) override;
};
