/*
 * Turns the SDK's rewarded-video events into log lines and, for three of them, into calls on
 * ADManager. A failed play and a reward go through OnVideoPlayFinish as false and true, while a
 * close without a reward asks for another load. The listener keeps no state of its own between
 * events.
 */
#include "sdk/at_callback_listener.h"

#include "engine/core/log.h"
#include "sdk/ad_manager.h"

void ATCallbackListener::onRewardedVideoAdLoaded(const std::string&) {
  zv::Log::Info("广告加载成功Developer onRewardedVideoAdLoaded------");
}

void ATCallbackListener::onRewardedVideoAdLoadFail(const std::string&, const std::string& code,
                                                   const std::string& message) {
  zv::Log::Info("广告加载失败Developer onRewardedVideoAdLoadFail------:code" + code +
                "--message:" + message);
}

void ATCallbackListener::onRewardedVideoAdPlayStart(const std::string&,
                                                    const zv::platform::AdCallbackInfo&) {
  zv::Log::Info("广告开始播放Developer onRewardedVideoAdPlayStart------");
}

void ATCallbackListener::onRewardedVideoAdPlayEnd(const std::string&,
                                                  const zv::platform::AdCallbackInfo&) {
  // Playing to the end is only logged: the outcome comes from onReward or
  // onRewardedVideoAdPlayFail, so the end of playback does not count as a reward by itself.
  zv::Log::Info("广告开始播放Developer onRewardedVideoAdPlayEnd------");
}

void ATCallbackListener::onRewardedVideoAdPlayFail(const std::string&, const std::string& code,
                                                   const std::string& message) {
  zv::Log::Info("广告播放失败Developer onRewardedVideoAdPlayFail------code:" + code +
                "---message:" + message);
  ADManager::OnVideoPlayFinish(false);
}

void ATCallbackListener::onRewardedVideoAdPlayClosed(const std::string&, bool isReward,
                                                     const zv::platform::AdCallbackInfo&) {
  // The std::string wrapper is needed because both operands would otherwise be C strings, which +
  // cannot join.
  zv::Log::Info(std::string("广告被关闭Developer onRewardedVideoAdPlayClosed------isReward:") +
                (isReward ? "True" : "False"));
  // A video closed before its reward neither finished nor failed, so nothing else asks
  // for the next one; without this load no video would be offered again in this run.
  if (!isReward) ADManager::LoadVideoAD();
}

void ATCallbackListener::onRewardedVideoAdPlayClicked(const std::string&,
                                                      const zv::platform::AdCallbackInfo&) {
  zv::Log::Info("广告被点击Developer onRewardVideoAdPlayClicked------");
}

void ATCallbackListener::onReward(const std::string&, const zv::platform::AdCallbackInfo&) {
  zv::Log::Info("激励成功Developer onReward------");
  // The success path starts here and not at the close event, which does nothing but log when
  // isReward is true.
  ADManager::OnVideoPlayFinish(true);
}
