#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_listeners.h"

class ATCallbackListener;
class BannerCallback;

// The requester's callback for a rewarded video: true when the player earned the reward.
using VideoAdCallBack = std::function<void(bool success)>;

// The game's door to the advertising SDK: one rewarded-video placement kept loaded and
// shown on request, its outcome handed to the requester on the main thread, and one
// banner at the bottom of the screen.
class ADManager {
 public:
  // The account and placements (from the build's SDK configuration at Init).
  static inline std::string appKey;
  static inline std::string appId;
  static inline std::string bannerId;
  static inline std::string videoId;
  // The requester of the video being shown; touched only on the main thread.
  static inline VideoAdCallBack videoAdCallBack;
  static inline std::shared_ptr<ATCallbackListener> callbackListener;
  static inline std::shared_ptr<BannerCallback> bannerCallback;
  // Interstitials are not used: this slot is never registered with the SDK.
  static inline std::shared_ptr<zv::platform::InterstitialListener> interstitalCallback;
  static inline bool isShowBanner = false;
  // The distribution channel given to Init ("zqr" lets a remote switch turn banners off).
  static inline std::string channelId;

  // Whether this run's channel has anything to watch. Where not, screens skip their video
  // offers and give what a video would unlock at once.
  static bool HasVideosToWatch();

  // Boot: tells the SDK the channel, asks for the user's location, starts the SDK, asks
  // for permissions and loads the banner and a video. Returns without waiting.
  static void Init(const std::string& channel);
  static void GetPremission();
  static void LoadVideoAD();
  static bool CanPlayVideo();
  // Callers check CanPlayVideo first.
  static void PlayVideoAd(VideoAdCallBack callBack);
  // From the SDK's thread: hands the outcome to the main thread and loads the next video.
  static void OnVideoPlayFinish(bool success);
  static void loadBannerAd();
  static void ShowBanner();
  static void HideBanner();
  static void ReshowBanner();

  // Forgets the class-level state (a new process; tests).
  static void Reset();

 private:
  // The ad network of this run, chosen by Init from the channel: the simulated SDK, or the
  // release back-end where the channel has no ad network and --ads does not ask for one.
  static zv::platform::AdBackend& Backend();
  static inline zv::platform::AdBackend* backend = nullptr;
};
