/*
 * Simulates an advertising SDK: a load request marks a slot, waits out a configured delay on the
 * callback thread, and then reports a fill or a failure chosen by the current mode. State sits
 * behind one mutex, and listeners are called from posted tasks after that mutex is released, so a
 * callback may call straight back into the SDK. A video goes from load to show to ticks to close,
 * with the overlay supplying the ticks and the close; a banner appears once it is both loaded and
 * wanted, in either order. Shutdown raises the session number, which makes tasks from before it
 * drop their event.
 */
#include "platform/ads/ad_sdk.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "platform/ads/ad_overlay.h"

namespace zv::platform {
namespace {

// An empty text passes, so both callers test the length as well.
bool IsLowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The length is tested first, which keeps id[0] valid for an empty id. The 14 characters are the
// letter plus 13 digits.
bool IsAppId(std::string_view id) {
  return id.size() == 14 && id[0] == 'a' && IsLowerHex(id.substr(1));
}

bool IsAppKey(std::string_view key) {
  return key.size() == 32 && IsLowerHex(key);
}

// Placement "home" gives the source "home-sim"; the other fields keep their defaults.
AdCallbackInfo InfoFor(const std::string& placementId) {
  AdCallbackInfo info;
  info.adSourceId = placementId + "-sim";
  return info;
}

// Why a finished load has no ad under the simulated mode; false when it filled.
bool LoadFailure(bool initialized, AdsMode mode, const char*& code, const char*& message) {
  // Tested before the mode, so an SDK that is not initialised reports that code whichever mode is
  // set.
  if (!initialized) {
    code = kAdCodeNotInitialised;
    message = "SDK not initialised";
  } else if (mode == AdsMode::None) {
    code = kAdCodeNoFill;
    message = "No fill";
  } else if (mode == AdsMode::Fail) {
    code = kAdCodeNetwork;
    message = "Network error";
  } else {
    // The remaining modes fill, Slow among them. code and message stay untouched, and the callers
    // rely on that: a null code means success to them.
    return false;
  }
  return true;
}

}  // namespace

// Built on the first call; its destructor runs Shutdown at program exit.
AdSdk& AdSdk::Instance() {
  static AdSdk sdk;
  return sdk;
}

AdSdk::AdSdk() = default;

AdSdk::~AdSdk() {
  Shutdown();
}

void AdSdk::Configure(const AdSettings& settings) {
  std::lock_guard lock(lock_);
  settings_ = settings;
}

AdSettings AdSdk::settings() const {
  std::lock_guard lock(lock_);
  return settings_;
}

void AdSdk::SetChannel(const std::string& channel) {
  {
    std::lock_guard lock(lock_);
    channel_ = channel;
  }
  // Outside the block above because DebugLog takes lock_ itself, and locking a std::mutex twice on
  // one thread is undefined. The other DebugLog calls keep to the same rule.
  DebugLog("channel: " + channel);
}

std::string AdSdk::channel() const {
  std::lock_guard lock(lock_);
  return channel_;
}

// The answer is the location configured at the time of the call. The listener is not stored in the
// SDK; the task's own shared_ptr keeps it alive until delivery.
void AdSdk::GetUserLocation(std::shared_ptr<LocationListener> listener) {
  if (!listener) return;
  AdUserLocation location = settings().location;
  Post([listener, location] { listener->didGetUserLocation(location); });
}

void AdSdk::SetDebugLog(bool enabled) {
  std::lock_guard lock(lock_);
  debugLog_ = enabled;
}

bool AdSdk::Init(const std::string& appId, const std::string& appKey) {
  // A rejected id or key leaves initialized_ as it was, so a bad second call does not undo a good
  // first one.
  if (!IsAppId(appId) || !IsAppKey(appKey)) {
    zv::Log::Error("广告SDK初始化失败: app id 或 app key 格式不对");
    return false;
  }
  {
    std::lock_guard lock(lock_);
    initialized_ = true;
  }
  DebugLog("init: app id " + appId);
  return true;
}

bool AdSdk::initialized() const {
  std::lock_guard lock(lock_);
  return initialized_;
}

AdConsentLevel AdSdk::consentLevel() const {
  std::lock_guard lock(lock_);
  return consent_;
}

void AdSdk::SetConsentLevel(AdConsentLevel level) {
  std::lock_guard lock(lock_);
  consent_ = level;
}

void AdSdk::ShowConsentDialog() {
  {
    std::lock_guard lock(lock_);
    ++consentDialogRequests_;
  }
  DebugLog("consent dialog requested");
}

int AdSdk::consentDialogRequests() const {
  std::lock_guard lock(lock_);
  return consentDialogRequests_;
}

void AdSdk::SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) {
  std::lock_guard lock(lock_);
  videoListener_ = std::move(listener);
}

// Only Slow has its own delay. Modes that end in a failure take loadSeconds too.
double AdSdk::LoadDelay(const AdSettings& s) const {
  return s.mode == AdsMode::Slow ? s.slowLoadSeconds : s.loadSeconds;
}

void AdSdk::LoadRewardedVideo(const std::string& placementId, const AdExtras&) {
  AdSettings s;
  std::uint64_t session;
  bool alreadyReady;
  {
    std::lock_guard lock(lock_);
    s = settings_;
    session = session_;
    // Creates the slot on the first request for this placement.
    VideoSlot& slot = videos_[placementId];
    if (slot.loading) return;  // the load under way answers this request too
    alreadyReady = slot.ready;
    // A slot that already holds an ad does not enter the loading state; it only gets its loaded
    // event again.
    slot.loading = !alreadyReady;
  }
  DebugLog("load rewarded video " + placementId);
  if (alreadyReady) {
    // Posted rather than called directly, so the listener hears of a ready ad on the callback
    // thread, as it does after a real wait.
    Post([this, placementId, session] {
      std::shared_ptr<RewardedVideoListener> listener;
      {
        std::lock_guard lock(lock_);
        if (session != session_) return;
        listener = videoListener_;
      }
      if (listener) listener->onRewardedVideoAdLoaded(placementId);
    });
    return;
  }
  // The delay is fixed from the settings at the request, but the mode and the initialised flag are
  // read when the wait ends. A load asked for before Init can therefore still fill if Init
  // succeeds within the delay.
  Post([this, placementId, session] { FinishVideoLoad(placementId, session); }, LoadDelay(s));
}

void AdSdk::FinishVideoLoad(const std::string& placementId, std::uint64_t session) {
  std::shared_ptr<RewardedVideoListener> listener;
  const char* code = nullptr;
  const char* message = nullptr;
  {
    std::lock_guard lock(lock_);
    // Checked before videos_ is touched, so a task from before a Shutdown cannot recreate a slot
    // that was cleared.
    if (session != session_) return;
    VideoSlot& slot = videos_[placementId];
    slot.loading = false;
    if (!LoadFailure(initialized_, settings_.mode, code, message)) slot.ready = true;
    // Copied under the lock and called after it: the copy keeps the listener alive if another
    // thread replaces it meanwhile.
    listener = videoListener_;
  }
  if (!listener) return;
  if (code)
    listener->onRewardedVideoAdLoadFail(placementId, code, message);
  else
    listener->onRewardedVideoAdLoaded(placementId);
}

bool AdSdk::HasRewardedVideoReady(const std::string& placementId) const {
  std::lock_guard lock(lock_);
  auto it = videos_.find(placementId);
  return it != videos_.end() && it->second.ready;
}

// Either starts the video or posts a play failure; both outcomes reach the listener through the
// same task. One video plays at a time across all placements.
void AdSdk::ShowRewardedVideo(const std::string& placementId) {
  const char* code = nullptr;
  const char* message = nullptr;
  std::uint64_t session;
  {
    std::lock_guard lock(lock_);
    session = session_;
    auto it = videos_.find(placementId);
    // The order of the tests decides the code when several apply: in Fail mode a placement that
    // was never loaded reports kAdCodeShowFailed, not kAdCodeNotReady. A refused show does not use
    // up a ready ad.
    if (!initialized_) {
      code = kAdCodeNotInitialised;
      message = "SDK not initialised";
    } else if (playing_) {
      code = kAdCodeAlreadyShowing;
      message = "A video is already showing";
    } else if (settings_.mode == AdsMode::Fail) {
      code = kAdCodeShowFailed;
      message = "Show failed";
    } else if (it == videos_.end() || !it->second.ready) {
      code = kAdCodeNotReady;
      message = "No ad ready to show";
    } else {
      // Showing consumes the ad, so the placement needs another load before its next video.
      it->second.ready = false;
      playing_ = std::make_unique<Playing>(Playing{placementId, settings_.videoSeconds, false});
    }
  }
  DebugLog("show rewarded video " + placementId);
  // code and message can be captured as plain pointers because they point to string literals,
  // which outlive the task.
  auto deliver = [this, placementId, session, code, message] {
    std::shared_ptr<RewardedVideoListener> listener;
    {
      std::lock_guard lock(lock_);
      if (session != session_) return;
      listener = videoListener_;
    }
    if (!listener) return;
    if (code)
      listener->onRewardedVideoAdPlayFail(placementId, code, message);
    else
      listener->onRewardedVideoAdPlayStart(placementId, InfoFor(placementId));
  };
  Post(deliver);
  if (!code) OpenOverlays();
}

bool AdSdk::rewardedVideoShowing() const {
  std::lock_guard lock(lock_);
  return playing_ != nullptr;
}

double AdSdk::rewardedVideoSecondsLeft() const {
  std::lock_guard lock(lock_);
  return playing_ ? playing_->secondsLeft : 0.0;
}

// Counts down and posts the reward once. With 0.01 s left, a tick of 0.016 is clamped to 0 and
// gives the reward; a larger remainder just returns. playing_ stays set afterwards, so the overlay
// remains up until CloseRewardedVideo.
void AdSdk::TickRewardedVideo(double seconds) {
  std::string placementId;
  std::uint64_t session;
  {
    std::lock_guard lock(lock_);
    // The rewarded flag stops later ticks at zero from giving the reward again.
    if (!playing_ || playing_->rewarded) return;
    playing_->secondsLeft = std::max(0.0, playing_->secondsLeft - seconds);
    if (playing_->secondsLeft > 0.0) return;
    playing_->rewarded = true;
    placementId = playing_->placementId;
    session = session_;
  }
  Post([this, placementId, session] {
    std::shared_ptr<RewardedVideoListener> listener;
    {
      std::lock_guard lock(lock_);
      if (session != session_) return;
      listener = videoListener_;
    }
    if (!listener) return;
    // Both events go out in one task, which fixes their order: reward first, then play end.
    listener->onReward(placementId, InfoFor(placementId));
    listener->onRewardedVideoAdPlayEnd(placementId, InfoFor(placementId));
  });
}

void AdSdk::CloseRewardedVideo() {
  std::unique_ptr<Playing> closed;
  std::uint64_t session;
  {
    std::lock_guard lock(lock_);
    // Taking playing_ out under the lock lets just one call see the video; a second close finds
    // null and posts nothing.
    closed = std::move(playing_);
    session = session_;
  }
  if (!closed) return;
  DebugLog("rewarded video closed");
  // Captures a copy of the record, since std::function needs a copyable task and a unique_ptr is
  // not. Its rewarded flag tells the listener whether the video played out.
  Post([this, closed = *closed, session] {
    std::shared_ptr<RewardedVideoListener> listener;
    {
      std::lock_guard lock(lock_);
      if (session != session_) return;
      listener = videoListener_;
    }
    if (listener)
      listener->onRewardedVideoAdPlayClosed(closed.placementId, closed.rewarded,
                                            InfoFor(closed.placementId));
  });
}

void AdSdk::SetBannerListener(std::shared_ptr<BannerListener> listener) {
  std::lock_guard lock(lock_);
  bannerListener_ = std::move(listener);
}

void AdSdk::LoadBanner(const std::string& placementId, const AdExtras& extras) {
  AdSettings s;
  std::uint64_t session;
  {
    std::lock_guard lock(lock_);
    s = settings_;
    session = session_;
    BannerSlot& slot = banners_[placementId];
    // A request during a load returns before its extras are read, so the size given by the first
    // request stands.
    if (slot.loading) return;
    slot.loading = true;
    // A missing key, or a value that is not an AdSize, keeps the slot's earlier size.
    if (auto it = extras.find(kAdBannerSizeKey); it != extras.end())
      if (auto* size = std::get_if<AdSize>(&it->second)) slot.size = *size;
  }
  DebugLog("load banner " + placementId);
  Post([this, placementId, session] { FinishBannerLoad(placementId, session); }, LoadDelay(s));
}

void AdSdk::FinishBannerLoad(const std::string& placementId, std::uint64_t session) {
  std::shared_ptr<BannerListener> listener;
  const char* code = nullptr;
  const char* message = nullptr;
  bool impress = false;
  {
    std::lock_guard lock(lock_);
    if (session != session_) return;
    BannerSlot& slot = banners_[placementId];
    slot.loading = false;
    // A failed reload leaves loaded alone, so a banner that was already on screen stays there.
    if (!LoadFailure(initialized_, settings_.mode, code, message)) {
      slot.loaded = true;
      // Covers a banner asked for before its load ended; one shown after loading gets its
      // impression from ImpressBannerLocked. The impressed flag lasts until Shutdown, so a reload
      // adds no second impression.
      impress = slot.wanted && !slot.impressed;
      slot.impressed = slot.impressed || impress;
    }
    listener = bannerListener_;
  }
  if (!listener) return;
  if (code) {
    listener->onAdLoadFail(placementId, code, message);
    return;
  }
  listener->onAdLoad(placementId);
  if (impress) listener->onAdImpress(placementId, InfoFor(placementId));
}

// The caller must hold lock_, hence PostLocked: Post would lock it again. A banner not yet loaded
// is left unmarked for FinishBannerLoad to handle.
void AdSdk::ImpressBannerLocked(const std::string& placementId, BannerSlot& slot) {
  if (!slot.loaded || slot.impressed) return;
  slot.impressed = true;
  std::uint64_t session = session_;
  PostLocked([this, placementId, session] {
    std::shared_ptr<BannerListener> listener;
    {
      std::lock_guard lock(lock_);
      if (session != session_) return;
      listener = bannerListener_;
    }
    if (listener) listener->onAdImpress(placementId, InfoFor(placementId));
  });
}

// Works before any load: the wish and position are kept in the slot, and the strip appears when a
// load fills.
void AdSdk::ShowBanner(const std::string& placementId, AdBannerPosition position) {
  {
    std::lock_guard lock(lock_);
    BannerSlot& slot = banners_[placementId];
    slot.wanted = true;
    slot.position = position;
    ImpressBannerLocked(placementId, slot);
  }
  DebugLog("show banner " + placementId);
  OpenOverlays();
}

// Clears just the wish. The ad and position stay, so ReshowBanner can bring the strip back without
// a load.
void AdSdk::HideBanner(const std::string& placementId) {
  std::lock_guard lock(lock_);
  if (auto it = banners_.find(placementId); it != banners_.end()) it->second.wanted = false;
}

void AdSdk::ReshowBanner(const std::string& placementId) {
  {
    std::lock_guard lock(lock_);
    BannerSlot& slot = banners_[placementId];
    slot.wanted = true;
    ImpressBannerLocked(placementId, slot);
  }
  OpenOverlays();
}

bool AdSdk::bannerVisible(const std::string& placementId) const {
  std::lock_guard lock(lock_);
  auto it = banners_.find(placementId);
  return it != banners_.end() && it->second.loaded && it->second.wanted;
}

std::string AdSdk::visibleBannerId() const {
  std::lock_guard lock(lock_);
  // The map is sorted by id, so with "home" and "shop" both visible the answer is "home".
  for (const auto& [id, slot] : banners_)
    if (slot.loaded && slot.wanted) return id;
  return {};
}

AdBannerPosition AdSdk::bannerPosition(const std::string& placementId) const {
  std::lock_guard lock(lock_);
  auto it = banners_.find(placementId);
  return it != banners_.end() ? it->second.position : AdBannerPosition::Bottom;
}

AdSize AdSdk::bannerSize(const std::string& placementId) const {
  std::lock_guard lock(lock_);
  auto it = banners_.find(placementId);
  return it != banners_.end() ? it->second.size : AdSize{};
}

bool AdSdk::WaitForCallbacks(std::chrono::milliseconds timeout) {
  AdCallbackThread* thread;
  {
    std::lock_guard lock(lock_);
    thread = thread_.get();
  }
  // Without a thread nothing is waiting for delivery, which counts as idle.
  return !thread || thread->WaitIdle(timeout);
}

void AdSdk::Shutdown() {
  std::unique_ptr<AdCallbackThread> thread;
  {
    std::lock_guard lock(lock_);
    // Raised under the same lock that clears the state, so a task sees either the old session with
    // its state or the new one. settings_ is kept.
    ++session_;
    thread = std::move(thread_);
    initialized_ = false;
    debugLog_ = false;
    consent_ = AdConsentLevel::Unknown;
    consentDialogRequests_ = 0;
    channel_.clear();
    videoListener_.reset();
    bannerListener_.reset();
    videos_.clear();
    banners_.clear();
    playing_.reset();
  }
  // Stopped after the lock is released, because a task still running on that thread may be waiting
  // for lock_.
  if (thread) thread->Stop();
}

void AdSdk::Post(std::function<void()> task, double delaySeconds) {
  std::lock_guard lock(lock_);
  PostLocked(std::move(task), delaySeconds);
}

void AdSdk::PostLocked(std::function<void()> task, double delaySeconds) {
  // Created on the first post, and again by a post that follows a Shutdown.
  if (!thread_) thread_ = std::make_unique<AdCallbackThread>();
  thread_->Post(std::move(task), delaySeconds);
}

void AdSdk::DebugLog(const std::string& text) const {
  bool enabled;
  {
    std::lock_guard lock(lock_);
    enabled = debugLog_;
  }
  if (enabled) zv::Log::Info("[ads] " + text);
}

// Call without lock_ held: the overlay reads its state through methods that take it.
void AdSdk::OpenOverlays() {
  AdOverlay::Ensure(*this);
}

}  // namespace zv::platform
