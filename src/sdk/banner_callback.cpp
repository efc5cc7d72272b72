/*
 * Writes each banner event to the log with its placement id, and for a failed load also the SDK's
 * code and message. It keeps no state and calls no other game code, so the events may come in any
 * order.
 */
#include "sdk/banner_callback.h"

#include "engine/core/log.h"

void BannerCallback::onAdLoad(const std::string& placementId) {
  zv::Log::Info("banner加载成功 " + placementId);
}

void BannerCallback::onAdLoadFail(const std::string& placementId, const std::string& code,
                                  const std::string& message) {
  zv::Log::Info("banner加载失败 " + placementId + " code:" + code + " message:" + message);
}

// The callback info is not logged; the placement id alone identifies the banner.
void BannerCallback::onAdImpress(const std::string& placementId,
                                 const zv::platform::AdCallbackInfo&) {
  zv::Log::Info("banner展示 " + placementId);
}

void BannerCallback::onAdClick(const std::string& placementId,
                               const zv::platform::AdCallbackInfo&) {
  zv::Log::Info("banner被点击 " + placementId);
}

void BannerCallback::onAdCloseButtonTapped(const std::string& placementId,
                                           const zv::platform::AdCallbackInfo&) {
  zv::Log::Info("banner被关闭 " + placementId);
}
