#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_callback_thread.h"
#include "platform/ads/ad_listeners.h"
#include "platform/ads/ad_types.h"
#include "platform/launch_options.h"

namespace zv::platform {

// How the simulated SDK behaves: fill and failure (the --ads option), and its timings.
struct AdSettings {
  AdsMode mode = AdsMode::Ready;
  double loadSeconds = 0.3;      // time to fill in Ready mode (and to fail otherwise)
  double slowLoadSeconds = 4.0;  // time to fill in Slow mode
  double videoSeconds = 5.0;     // length of a rewarded video
  AdUserLocation location = AdUserLocation::OutOfEU;
};

// The desktop advertising SDK: rewarded videos and banners by placement id, simulated.
// A rewarded video plays as a full-screen overlay with a countdown and a close button;
// a banner is a strip at the bottom of the screen. Listener events arrive on the SDK's
// own thread. Calls that show something (ShowRewardedVideo, ShowBanner, ReshowBanner,
// TickRewardedVideo, CloseRewardedVideo) belong to the main thread; the rest are safe
// from any thread.
class AdSdk final : public AdBackend {
 public:
  bool showsAds() const override { return true; }

  static AdSdk& Instance();

  AdSdk();
  ~AdSdk();
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  void Configure(const AdSettings& settings);
  AdSettings settings() const;

  // ---- start-up ----
  void SetChannel(const std::string& channel) override;
  std::string channel() const;
  void GetUserLocation(std::shared_ptr<LocationListener> listener) override;
  void SetDebugLog(bool enabled) override;
  // Checks the account's forms (app id: "a" and 13 lower-case hexadecimal digits; app
  // key: 32 of them) and starts the callback thread. Never logs the key.
  bool Init(const std::string& appId, const std::string& appKey) override;
  bool initialized() const;

  // ---- data-protection consent ----
  AdConsentLevel consentLevel() const;
  void SetConsentLevel(AdConsentLevel level);
  void ShowConsentDialog();
  int consentDialogRequests() const;

  // ---- rewarded video ----
  void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) override;
  void LoadRewardedVideo(const std::string& placementId, const AdExtras& extras) override;
  bool HasRewardedVideoReady(const std::string& placementId) const override;
  void ShowRewardedVideo(const std::string& placementId) override;
  bool rewardedVideoShowing() const;
  double rewardedVideoSecondsLeft() const;
  // Advances the playing video by seconds of real time; at its end the reward is given.
  void TickRewardedVideo(double seconds);
  // The overlay's close button: ends the video, with the reward only if it played out.
  void CloseRewardedVideo();

  // ---- banner ----
  void SetBannerListener(std::shared_ptr<BannerListener> listener) override;
  void LoadBanner(const std::string& placementId, const AdExtras& extras) override;
  void ShowBanner(const std::string& placementId, AdBannerPosition position) override;
  void HideBanner(const std::string& placementId) override;
  void ReshowBanner(const std::string& placementId) override;
  // True while the banner is loaded and asked to show (the strip is on screen).
  bool bannerVisible(const std::string& placementId) const;
  // The first banner on screen, or empty.
  std::string visibleBannerId() const;
  AdBannerPosition bannerPosition(const std::string& placementId) const;
  AdSize bannerSize(const std::string& placementId) const;

  // Waits until the callback thread has delivered every event due by now (tests, tools).
  bool WaitForCallbacks(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Stops the callback thread and forgets every placement and listener (app exit).
  void Shutdown();

 private:
  struct VideoSlot {
    bool loading = false;
    bool ready = false;
  };
  struct BannerSlot {
    bool loading = false;
    bool loaded = false;
    bool wanted = false;  // asked to show; appears once loaded
    bool impressed = false;
    AdBannerPosition position = AdBannerPosition::Bottom;
    AdSize size;
  };
  struct Playing {
    std::string placementId;
    double secondsLeft = 0.0;
    bool rewarded = false;
  };

  void Post(std::function<void()> task, double delaySeconds = 0.0);
  void PostLocked(std::function<void()> task, double delaySeconds = 0.0);
  void DebugLog(const std::string& text) const;
  double LoadDelay(const AdSettings& s) const;
  void FinishVideoLoad(const std::string& placementId, std::uint64_t session);
  void FinishBannerLoad(const std::string& placementId, std::uint64_t session);
  void ImpressBannerLocked(const std::string& placementId, BannerSlot& slot);
  void OpenOverlays();

  mutable std::mutex lock_;
  AdSettings settings_;
  std::string channel_;
  bool debugLog_ = false;
  bool initialized_ = false;
  AdConsentLevel consent_ = AdConsentLevel::Unknown;
  int consentDialogRequests_ = 0;
  std::shared_ptr<RewardedVideoListener> videoListener_;
  std::shared_ptr<BannerListener> bannerListener_;
  std::map<std::string, VideoSlot, std::less<>> videos_;
  std::map<std::string, BannerSlot, std::less<>> banners_;
  std::unique_ptr<Playing> playing_;
  // Tasks posted before a Shutdown carry an older session and are dropped.
  std::uint64_t session_ = 1;
  std::unique_ptr<AdCallbackThread> thread_;
};

}  // namespace zv::platform
