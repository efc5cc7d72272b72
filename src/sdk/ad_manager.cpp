/*
 * Connects the game to the ad back-end that Init picks for the channel, and loads and shows its
 * banner and rewarded video. Init selects the back-end, copies the ids from the configuration,
 * then asks for permissions and loads both ads. PlayVideoAd stores the requester's callback;
 * OnVideoPlayFinish passes the result to it on the main thread and loads the next video at once.
 * The lock is not recursive and Backend() takes it, so Backend() must not be called while it is
 * held.
 */
#include "sdk/ad_manager.h"

#include <mutex>
#include <stdexcept>

#include "engine/core/log.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/release_ad_backend.h"
#include "platform/device/permissions.h"
#include "platform/device/screen.h"
#include "platform/launch_options.h"
#include "sdk/at_callback_listener.h"
#include "sdk/banner_callback.h"
#include "sdk/get_location_listener.h"
#include "sdk/sdk_config.h"
#include "sdk/statistical_sdk_manager.h"
#include "services/channel_config.h"
#include "services/thread_manager.h"

namespace {

using zv::platform::AdSdk;

constexpr const char* kPermissions[] = {
    "android.permission.READ_EXTERNAL_STORAGE",
    "android.permission.WRITE_EXTERNAL_STORAGE",
    "android.permission.ACCESS_COARSE_LOCATION",
    "android.permission.READ_PHONE_STATE",
};

constexpr int kBannerHeight = 90;

// LoadVideoAD also runs on the SDK's thread (after every play): it reads videoId and makes
// the listener once under this lock, which the main thread takes to change them.
std::mutex gListenerLock;

}  // namespace

void ADManager::Init(const std::string& channel) {
  const auto& options = zv::platform::LaunchOptions::Current();
  // Ads given in the launch options select AdSdk even on a channel without an ad network.
  const bool simulated = options.adsGiven || ChannelConfig::HasAdNetwork(channel);
  {
    std::lock_guard lock(gListenerLock);
    backend = simulated ? static_cast<zv::platform::AdBackend*>(&AdSdk::Instance())
                        : &zv::platform::ReleaseAdBackend::Instance();
  }
  zv::platform::AdBackend& sdk = Backend();
  channelId = channel;
  sdk.SetChannel(channel);
  sdk.GetUserLocation(std::make_shared<GetLocationListener>());
  sdk.SetDebugLog(true);
  const SdkConfig& config = SdkConfig::Current();
  {
    std::lock_guard lock(gListenerLock);
    appId = config.adAppId;
    appKey = config.adAppKey;
    bannerId = config.adBannerId;
    videoId = config.adVideoId;
  }
  zv::platform::AdSettings settings = AdSdk::Instance().settings();
  // Only the mode is replaced; the other settings are read back first so that Configure keeps
  // them. This comes before Init and the first loads.
  settings.mode = options.adsMode;
  AdSdk::Instance().Configure(settings);
  sdk.Init(appId, appKey);
  GetPremission();
  loadBannerAd();
  LoadVideoAD();
}

// Asks only for permissions not yet held. Init goes on to load ads without looking at the answers.
void ADManager::GetPremission() {
  for (const char* permission : kPermissions)
    if (!zv::platform::Permissions::HasUserAuthorizedPermission(permission))
      zv::platform::Permissions::RequestUserPermission(permission);
}

void ADManager::LoadVideoAD() {
  zv::Log::Info("开始加载激励视频广告");
  std::string placementId;
  // Fetched before the lock below, because Backend() locks the same mutex and would deadlock
  // inside it.
  zv::platform::AdBackend& sdk = Backend();
  {
    std::lock_guard lock(gListenerLock);
    // The listener is registered before the first load, so that load's result has somewhere to go;
    // later loads reuse it.
    if (!callbackListener) {
      callbackListener = std::make_shared<ATCallbackListener>();
      sdk.SetRewardedVideoListener(callbackListener);
    }
    // Copied under the lock so that the load itself can run outside it.
    placementId = videoId;
  }
  sdk.LoadRewardedVideo(placementId, {});
}

// Tells whether the back-end shows ads at all; CanPlayVideo tells whether a video is ready now.
bool ADManager::HasVideosToWatch() {
  return Backend().showsAds();
}

// Before Init and after Reset no back-end is set, and AdSdk stands in.
zv::platform::AdBackend& ADManager::Backend() {
  std::lock_guard lock(gListenerLock);
  if (backend) return *backend;
  return AdSdk::Instance();
}

bool ADManager::CanPlayVideo() {
  return Backend().HasRewardedVideoReady(videoId);
}

void ADManager::PlayVideoAd(VideoAdCallBack callBack) {
  // Stored before the video is shown, so a result arriving early finds it. A second request before
  // the first result replaces the first callback.
  videoAdCallBack = std::move(callBack);
  Backend().ShowRewardedVideo(videoId);
  StatisticalSdkManager::OnEvent({"广告", "视频"});
}

void ADManager::OnVideoPlayFinish(bool success) {
  try {
    ThreadManager::InvokeMain([success] {
      zv::Log::Info("播放结束回调");
      // Taken out before the call, so a requester that asks for the next video from
      // inside its callback keeps its new callback.
      VideoAdCallBack callBack = std::move(videoAdCallBack);
      // A moved-from callback need not be empty, so it is cleared to keep a repeated finish from
      // calling it again.
      videoAdCallBack = nullptr;
      if (callBack) callBack(success);
    });
  } catch (const std::logic_error& e) {
    zv::Log::Errorf("广告结果无法交给主线程: {}", e.what());
  }
  // Runs on the calling thread, and also when the hand-over to the main thread failed.
  LoadVideoAD();
}

void ADManager::loadBannerAd() {
  if (!bannerCallback) {
    bannerCallback = std::make_shared<BannerCallback>();
    Backend().SetBannerListener(bannerCallback);
  }
  int screenWidth = zv::platform::Screen::Width();
  // A 1080 by 1920 screen gives Portrait and a banner 1080 wide and 90 high; a square screen also
  // counts as Portrait.
  auto orientation = screenWidth > zv::platform::Screen::Height()
                         ? zv::platform::AdOrientation::Landscape
                         : zv::platform::AdOrientation::Portrait;
  zv::platform::AdExtras extras;
  extras[zv::platform::kAdBannerSizeKey] = zv::platform::AdSize{screenWidth, kBannerHeight, true};
  extras[zv::platform::kAdInlineAdaptiveWidthKey] = screenWidth;
  extras[zv::platform::kAdInlineAdaptiveOrientationKey] = static_cast<int>(orientation);
  Backend().LoadBanner(bannerId, extras);
}

void ADManager::ShowBanner() {
  // Only the value "0" turns the banner off on this channel; any other answer lets it show.
  if (channelId == "zqr" && StatisticalSdkManager::GetOnLineConfig("bannerToggleForZQR") == "0") {
    HideBanner();
    return;
  }
  if (isShowBanner) {
    ReshowBanner();
    return;
  }
  Backend().ShowBanner(bannerId, zv::platform::AdBannerPosition::Bottom);
  StatisticalSdkManager::OnEvent({"广告", "banner"});
  // HideBanner leaves this set, so a later ShowBanner reshows the banner without counting another
  // event.
  isShowBanner = true;
}

void ADManager::HideBanner() {
  Backend().HideBanner(bannerId);
}

void ADManager::ReshowBanner() {
  Backend().ReshowBanner(bannerId);
}

// Everything is cleared under one lock, so a load on the SDK's thread cannot see the listener gone
// but the old videoId still there. With the listeners dropped, the next loads create and register
// new ones.
void ADManager::Reset() {
  std::lock_guard lock(gListenerLock);
  appKey.clear();
  appId.clear();
  bannerId.clear();
  videoId.clear();
  videoAdCallBack = nullptr;
  callbackListener.reset();
  bannerCallback.reset();
  interstitalCallback.reset();
  isShowBanner = false;
  channelId.clear();
  backend = nullptr;
}
