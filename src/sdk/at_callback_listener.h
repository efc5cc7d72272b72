#pragma once

#include "platform/ads/ad_listeners.h"

// The rewarded-video listener: logs every event; a reward or a failed play goes to
// ADManager.OnVideoPlayFinish, and a video closed before its reward loads the next one.
// Runs on the SDK's thread.
class ATCallbackListener : public zv::platform::RewardedVideoListener {
 public:
  void onRewardedVideoAdLoaded(const std::string& placementId) override;
  void onRewardedVideoAdLoadFail(const std::string& placementId, const std::string& code,
                                 const std::string& message) override;
  void onRewardedVideoAdPlayStart(const std::string& placementId,
                                  const zv::platform::AdCallbackInfo& callbackInfo) override;
  void onRewardedVideoAdPlayEnd(const std::string& placementId,
                                const zv::platform::AdCallbackInfo& callbackInfo) override;
  void onRewardedVideoAdPlayFail(const std::string& placementId, const std::string& code,
                                 const std::string& message) override;
  void onRewardedVideoAdPlayClosed(const std::string& placementId, bool isReward,
                                   const zv::platform::AdCallbackInfo& callbackInfo) override;
  void onRewardedVideoAdPlayClicked(const std::string& placementId,
                                    const zv::platform::AdCallbackInfo& callbackInfo) override;
  void onReward(const std::string& placementId,
                const zv::platform::AdCallbackInfo& callbackInfo) override;
};
