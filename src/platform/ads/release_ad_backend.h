#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_backend.h"

namespace zv::platform {

// The back-end of channels without an ad network (the desktop and browser release): no
// banner is ever loaded or drawn, and every rewarded request is granted at once with
// nothing shown, so what a video would unlock is simply there.
class ReleaseAdBackend final : public AdBackend {
 public:
  static ReleaseAdBackend& Instance();

  bool showsAds() const override { return false; }

  void SetChannel(const std::string&) override {}
  void GetUserLocation(std::shared_ptr<LocationListener>) override {}
  void SetDebugLog(bool) override {}
  bool Init(const std::string&, const std::string&) override { return true; }

  void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) override;
  void LoadRewardedVideo(const std::string&, const AdExtras&) override {}
  bool HasRewardedVideoReady(const std::string&) const override { return true; }
  // Hands the reward to the listener before returning.
  void ShowRewardedVideo(const std::string& placementId) override;

  void SetBannerListener(std::shared_ptr<BannerListener>) override {}
  void LoadBanner(const std::string&, const AdExtras&) override {}
  void ShowBanner(const std::string&, AdBannerPosition) override {}
  void HideBanner(const std::string&) override {}
  void ReshowBanner(const std::string&) override {}

 private:
  mutable std::mutex lock_;
  std::shared_ptr<RewardedVideoListener> videoListener_;
};

}  // namespace zv::platform
