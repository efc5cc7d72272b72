#pragma once

#include <string>

#include "platform/ads/ad_types.h"

namespace zv::platform {

// Rewarded-video events. The SDK calls them on its own callback thread, never on the
// main thread.
class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void onRewardedVideoAdLoaded(const std::string& placementId) = 0;
  virtual void onRewardedVideoAdLoadFail(const std::string& placementId, const std::string& code,
                                         const std::string& message) = 0;
  virtual void onRewardedVideoAdPlayStart(const std::string& placementId,
                                          const AdCallbackInfo& callbackInfo) = 0;
  virtual void onRewardedVideoAdPlayEnd(const std::string& placementId,
                                        const AdCallbackInfo& callbackInfo) = 0;
  virtual void onRewardedVideoAdPlayFail(const std::string& placementId, const std::string& code,
                                         const std::string& message) = 0;
  virtual void onRewardedVideoAdPlayClosed(const std::string& placementId, bool isReward,
                                           const AdCallbackInfo& callbackInfo) = 0;
  virtual void onRewardedVideoAdPlayClicked(const std::string& placementId,
                                            const AdCallbackInfo& callbackInfo) = 0;
  virtual void onReward(const std::string& placementId, const AdCallbackInfo& callbackInfo) = 0;
};

// Banner events, on the SDK's callback thread.
class BannerListener {
 public:
  virtual ~BannerListener() = default;
  virtual void onAdLoad(const std::string& placementId) = 0;
  virtual void onAdLoadFail(const std::string& placementId, const std::string& code,
                            const std::string& message) = 0;
  virtual void onAdImpress(const std::string& placementId, const AdCallbackInfo& callbackInfo) = 0;
  virtual void onAdClick(const std::string& placementId, const AdCallbackInfo& callbackInfo) = 0;
  virtual void onAdCloseButtonTapped(const std::string& placementId,
                                     const AdCallbackInfo& callbackInfo) = 0;
};

// Interstitial events, on the SDK's callback thread. The game shows no interstitials;
// the listener type exists for the advertising facade's declared slot.
class InterstitialListener {
 public:
  virtual ~InterstitialListener() = default;
  virtual void onInterstitialAdLoad(const std::string& placementId) = 0;
  virtual void onInterstitialAdLoadFail(const std::string& placementId, const std::string& code,
                                        const std::string& message) = 0;
  virtual void onInterstitialAdShow(const std::string& placementId,
                                    const AdCallbackInfo& callbackInfo) = 0;
  virtual void onInterstitialAdClose(const std::string& placementId,
                                     const AdCallbackInfo& callbackInfo) = 0;
  virtual void onInterstitialAdClick(const std::string& placementId,
                                     const AdCallbackInfo& callbackInfo) = 0;
};

// The answer to a location request, on the SDK's callback thread.
class LocationListener {
 public:
  virtual ~LocationListener() = default;
  virtual void didGetUserLocation(AdUserLocation location) = 0;
};

}  // namespace zv::platform
