/*
 * Answers a rewarded-video request by calling the stored listener's onReward on the caller's own
 * thread, without any load, play or close event.
 */
#include "platform/ads/release_ad_backend.h"

namespace zv::platform {

ReleaseAdBackend& ReleaseAdBackend::Instance() {
  static ReleaseAdBackend backend;
  return backend;
}

void ReleaseAdBackend::SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) {
  std::lock_guard lock(lock_);
  videoListener_ = std::move(listener);
}

void ReleaseAdBackend::ShowRewardedVideo(const std::string& placementId) {
  std::shared_ptr<RewardedVideoListener> listener;
  {
    std::lock_guard lock(lock_);
    // Copied under the lock but called after it is released, so onReward may set another listener
    // without deadlocking.
    listener = videoListener_;
  }
  if (listener) listener->onReward(placementId, AdCallbackInfo{"none", placementId, 0.0});
}

}  // namespace zv::platform
