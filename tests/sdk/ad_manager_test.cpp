/*
 * Checks how SDK callbacks become a single outcome for whoever asked for a video, how the launch
 * mode decides whether ads fill, and how banners show, hide and report. Tests call Boot, which
 * sets the mode before the two managers are initialised, and then run engine frames. The frames
 * matter because callbacks arrive on other threads and their outcomes reach the requester only
 * when a frame runs the dispatcher. Tests that expect something wait with FramesUntil, while tests
 * that may expect nothing use SettleSdk, which waits its full length.
 */
#include <atomic>
#include <fstream>

#include "engine/ui/button.h"
#include "platform/ads/ad_overlay.h"
#include "platform/launch_options.h"
#include "sdk/at_callback_listener.h"
#include "sdk_test_env.h"

namespace sdktest {
namespace {

using zv::platform::AdSdk;
using zv::platform::AdsMode;

// A dispatcher is in the scene before the test body starts, because an outcome raised on another
// thread has no other way to the main thread. The requester callback fills outcomes_ during a
// frame, on the same thread as the test body, so it has no lock.
class ADManagerTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    AddDispatcher();
    Frame();
  }
  void TearDown() override {
    // The launch options are process-wide and the base TearDown leaves them alone, so the mode set
    // by Boot would carry over into the next test.
    zv::platform::LaunchOptions::SetCurrent({});
    SdkTest::TearDown();
  }
  // The options go in before either Init, so both managers start under the chosen mode.
  void Boot(AdsMode mode = AdsMode::Ready, const std::string& channel = "official") {
    zv::platform::LaunchOptions options;
    options.adsMode = mode;
    zv::platform::LaunchOptions::SetCurrent(options);
    ADManager::Init(channel);
    StatisticalSdkManager::Init(channel);
  }
  // Lets every load of this test, slow ones included, reach its end.
  void SettleSdk() {
    // The slow load takes 0.2 s in the fixture's settings, so 300 ms outlasts it. The callbacks
    // are then let through, and the two frames deliver what they queued for the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    AdSdk::Instance().WaitForCallbacks();
    Frames(2);
  }
  // The outcomes the requester saw.
  VideoAdCallBack Requester() {
    // The lambda holds a pointer to the fixture, so it must not be called after the test object is
    // gone.
    return [this](bool success) { outcomes_.push_back(success); };
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (auto& j : AnalyticsLines("event")) names.push_back(j["name"]);
    return names;
  }
  // Calls the listener from a thread of its own, as the SDK does.
  void FromSdkThread(const std::function<void(ATCallbackListener&)>& call) {
    // The listener can live on the stack because the thread is joined before it goes out of scope.
    // On return the call itself is over, but what it queued for the main thread still waits for a
    // frame.
    ATCallbackListener listener;
    std::thread t([&] { call(listener); });
    t.join();
  }
  std::vector<bool> outcomes_;
};

// rewardFirst picks the order of the two callbacks, and expected is the one outcome the requester
// should get from them.
struct OutcomeCase {
  const char* name;
  bool rewardFirst;
  bool expected;
};

class ADManagerOutcomeTest : public ADManagerTest,
                             public ::testing::WithParamInterface<OutcomeCase> {};

// A reward and a failure both arrive for one play. The first decides: reward then failure gives
// {true}, failure then reward gives {false}. The vector has one element, so the second callback
// must have been dropped, and the stored callback must be cleared by then.
TEST_P(ADManagerOutcomeTest, RequesterSeesTheFirstOutcomeOnce) {
  Boot();
  ASSERT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
  ADManager::PlayVideoAd(Requester());
  FromSdkThread([&](ATCallbackListener& l) {
    if (GetParam().rewardFirst) {
      l.onReward(ADManager::videoId, {});
      l.onRewardedVideoAdPlayFail(ADManager::videoId, "3001", "late failure");
    } else {
      l.onRewardedVideoAdPlayFail(ADManager::videoId, "3001", "failure");
      l.onReward(ADManager::videoId, {});
    }
  });
  EXPECT_TRUE(outcomes_.empty()) << "outcomes reach the requester on the main thread only";
  Frames(3);
  EXPECT_EQ(outcomes_, std::vector<bool>{GetParam().expected});
  EXPECT_EQ(ADManager::videoAdCallBack, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Order, ADManagerOutcomeTest,
                         ::testing::Values(OutcomeCase{"RewardThenFailure", true, true},
                                           OutcomeCase{"FailureThenReward", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure with nobody waiting still has to write its log lines and start the next load, without
// calling an empty callback.
TEST_F(ADManagerTest, FailureWithoutRequesterOnlyLogsAndReloads) {
  Boot();
  ASSERT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
  // Recording starts after the first video has loaded, so the single load line counted below
  // belongs to the reload.
  LogRecorder log;
  FromSdkThread([](ATCallbackListener& l) { l.onRewardedVideoAdPlayFail("x", "3001", "m"); });
  Frames(2);
  EXPECT_EQ(log.Count("广告播放失败Developer onRewardedVideoAdPlayFail------code:3001---message:m"),
            1);
  EXPECT_EQ(log.Count("播放结束回调"), 1);
  EXPECT_EQ(log.Count("开始加载激励视频广告"), 1);
  EXPECT_TRUE(outcomes_.empty());
}

// No wait for CanPlayVideo here, since in this mode no video ever becomes ready. The requester
// still gets false, and the event is sent once regardless of the outcome.
TEST_F(ADManagerTest, PlayVideoAdSendsItsEventEvenWhenTheShowFails) {
  Boot(AdsMode::Fail);
  ADManager::PlayVideoAd(Requester());
  ASSERT_TRUE(FramesUntil([&] { return !outcomes_.empty(); }));
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
  EXPECT_EQ(EventNames(), std::vector<std::string>{"广告/视频"});
}

// Follows one play from show to reload. The reward comes when the countdown ends, while the
// overlay stays up until its close button is clicked.
TEST_F(ADManagerTest, AWatchedVideoRewardsTheRequester) {
  Boot();
  ASSERT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
  ADManager::PlayVideoAd(Requester());
  AdSdk& sdk = AdSdk::Instance();
  EXPECT_TRUE(sdk.rewardedVideoShowing());
  EXPECT_FALSE(ADManager::CanPlayVideo()) << "the shown video is used up";
  zv::Node* overlay = zv::Engine::Instance().scene().Find("AdOverlay/RewardedVideo");
  ASSERT_NE(overlay, nullptr);
  // The countdown runs on real time; a second of frames plays the video out.
  Frames(30);
  // Thirty frames of 1/60 s make half a second, less than the one-second video, so the overlay is
  // still up and no reward is due.
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_TRUE(outcomes_.empty());
  ASSERT_TRUE(FramesUntil([&] { return !outcomes_.empty(); }));
  EXPECT_EQ(outcomes_, std::vector<bool>{true});
  EXPECT_EQ(zv::platform::AdOverlay::CountdownText(sdk.rewardedVideoSecondsLeft()),
            "奖励已获得，可以关闭广告");
  overlay->Find("Close")->GetComponent<zv::Button>()->Click();
  Frame();
  EXPECT_FALSE(overlay->activeSelf());
  // The next video is loaded after the play.
  EXPECT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
}

// A video closed before its end leaves the requester without any call, not with a false. Five
// frames are about 0.08 s of a one-second video.
TEST_F(ADManagerTest, ClosingEarlyGivesNoReward) {
  Boot();
  ASSERT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
  LogRecorder log;
  ADManager::PlayVideoAd(Requester());
  Frames(5);
  AdSdk::Instance().CloseRewardedVideo();
  ASSERT_TRUE(FramesUntil([&] {
    return log.Count("广告被关闭Developer onRewardedVideoAdPlayClosed------isReward:False") == 1;
  }));
  // These frames give a wrongly queued outcome the time to arrive, otherwise the empty list would
  // prove little.
  Frames(3);
  EXPECT_TRUE(outcomes_.empty());
  // The next video is loaded all the same, so the offer comes back.
  EXPECT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
}

TEST_F(ADManagerTest, ListenerEventsArriveOffTheMainThread) {
  // Notes each callback's name with the thread it ran on. The lock is needed because the SDK calls
  // from a thread other than the one that reads the list.
  struct Recorder : zv::platform::RewardedVideoListener {
    std::mutex lock;
    std::vector<std::pair<std::string, std::thread::id>> calls;
    void Note(const char* what) {
      std::lock_guard guard(lock);
      calls.emplace_back(what, std::this_thread::get_id());
    }
    void onRewardedVideoAdLoaded(const std::string&) override { Note("loaded"); }
    void onRewardedVideoAdLoadFail(const std::string&, const std::string&,
                                   const std::string&) override {
      Note("loadFail");
    }
    void onRewardedVideoAdPlayStart(const std::string&,
                                    const zv::platform::AdCallbackInfo&) override {
      Note("start");
    }
    void onRewardedVideoAdPlayEnd(const std::string&,
                                  const zv::platform::AdCallbackInfo&) override {
      Note("end");
    }
    void onRewardedVideoAdPlayFail(const std::string&, const std::string&,
                                   const std::string&) override {
      Note("playFail");
    }
    void onRewardedVideoAdPlayClosed(const std::string&, bool,
                                     const zv::platform::AdCallbackInfo&) override {
      Note("closed");
    }
    void onRewardedVideoAdPlayClicked(const std::string&,
                                      const zv::platform::AdCallbackInfo&) override {
      Note("clicked");
    }
    void onReward(const std::string&, const zv::platform::AdCallbackInfo&) override {
      Note("reward");
    }
  };
  AdSdk& sdk = AdSdk::Instance();
  auto recorder = std::make_shared<Recorder>();
  ASSERT_TRUE(sdk.Init("a0123456789abc", "0123456789abcdef0123456789abcdef"));
  // The listener is set before the load starts, so that the "loaded" callback cannot be missed.
  sdk.SetRewardedVideoListener(recorder);
  sdk.LoadRewardedVideo("b0000000000001", {});
  ASSERT_TRUE(FramesUntil([&] { return sdk.HasRewardedVideoReady("b0000000000001"); }));
  sdk.ShowRewardedVideo("b0000000000001");
  // Closing has to wait for the countdown to reach zero, or the reward would be missing from the
  // expected sequence.
  ASSERT_TRUE(FramesUntil(
      [&] { return !sdk.rewardedVideoShowing() || sdk.rewardedVideoSecondsLeft() == 0; }));
  sdk.CloseRewardedVideo();
  // The closing callbacks are delivered from another thread, so they must be through before the
  // list is read.
  sdk.WaitForCallbacks();
  std::lock_guard guard(recorder->lock);
  std::vector<std::string> names;
  for (auto& [name, id] : recorder->calls) {
    names.push_back(name);
    EXPECT_NE(id, std::this_thread::get_id()) << name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"loaded", "start", "reward", "end", "closed"}));
}

// fills tells whether an ad arrives at all, however late, which is why the slow mode counts as
// filling.
struct ModeCase {
  const char* name;
  AdsMode mode;
  bool fills;
};

class AdSdkModeTest : public ADManagerTest, public ::testing::WithParamInterface<ModeCase> {};

// Half of the cases expect nothing to appear, so there is no condition to wait for. SettleSdk
// gives even the slow load time to end before the video and the banner are checked.
TEST_P(AdSdkModeTest, ModeDecidesFill) {
  Boot(GetParam().mode);
  ADManager::ShowBanner();
  SettleSdk();
  EXPECT_EQ(ADManager::CanPlayVideo(), GetParam().fills);
  EXPECT_EQ(AdSdk::Instance().bannerVisible(ADManager::bannerId), GetParam().fills);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdSdkModeTest,
                         ::testing::Values(ModeCase{"Ready", AdsMode::Ready, true},
                                           ModeCase{"Slow", AdsMode::Slow, true},
                                           ModeCase{"None", AdsMode::None, false},
                                           ModeCase{"Fail", AdsMode::Fail, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two frames pass well before the 0.2 s delay is over, while the two-second limit of FramesUntil
// leaves ample room for it.
TEST_F(ADManagerTest, SlowModeFillsOnlyAfterItsDelay) {
  Boot(AdsMode::Slow);
  Frames(2);
  EXPECT_FALSE(ADManager::CanPlayVideo());
  EXPECT_TRUE(FramesUntil([] { return ADManager::CanPlayVideo(); }));
}

TEST_F(ADManagerTest, BannerShowsAtTheBottomAndReportsOnlyItsFirstShow) {
  Boot();
  AdSdk& sdk = AdSdk::Instance();
  ADManager::ShowBanner();
  ASSERT_TRUE(FramesUntil([&] { return sdk.bannerVisible(ADManager::bannerId); }));
  EXPECT_EQ(sdk.bannerPosition(ADManager::bannerId), zv::platform::AdBannerPosition::Bottom);
  EXPECT_EQ(sdk.bannerSize(ADManager::bannerId).height, 90);
  zv::Node* strip = zv::Engine::Instance().scene().Find("AdOverlay/Banner");
  ASSERT_NE(strip, nullptr);
  // The scene node follows the SDK's banner state when a frame runs, so a frame comes before each
  // look at the strip.
  Frame();
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_EQ(strip->anchorMin().y, 0.0f);
  ADManager::HideBanner();
  Frame();
  EXPECT_FALSE(strip->activeSelf());
  ADManager::ShowBanner();
  Frame();
  EXPECT_TRUE(strip->activeSelf());
  // The banner was shown twice, before and after hiding, yet only one event was sent.
  EXPECT_EQ(EventNames(), std::vector<std::string>{"广告/banner"});
}

// shows is the expected result for one pairing of channel and remote value.
struct SwitchCase {
  const char* name;
  const char* channel;
  const char* remote;  // nullptr: no remote value
  bool shows;
};

class BannerSwitchTest : public ADManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

// The banner stays away only if the channel is "zqr" and the remote value is "0". With "1" or no
// value it shows, and "taptap" shows it even with "0".
TEST_P(BannerSwitchTest, RemoteSwitchTurnsBannersOffForZqrOnly) {
  if (GetParam().remote) {
    // SetUp deletes the data folder, so it has to be made before the file is written. The
    // temporary stream closes at the end of its statement, so the file is complete before Boot.
    std::filesystem::create_directories(dataDir_);
    std::ofstream(dataDir_ / "analytics_config.json")
        << nlohmann::json{{"bannerToggleForZQR", GetParam().remote}}.dump();
  }
  Boot(AdsMode::Ready, GetParam().channel);
  ADManager::ShowBanner();
  SettleSdk();
  EXPECT_EQ(AdSdk::Instance().bannerVisible(ADManager::bannerId), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Channels, BannerSwitchTest,
                         ::testing::Values(SwitchCase{"ZqrOff", "zqr", "0", false},
                                           SwitchCase{"ZqrOn", "zqr", "1", true},
                                           SwitchCase{"ZqrUnset", "zqr", nullptr, true},
                                           SwitchCase{"OtherChannelIgnoresSwitch", "taptap", "0",
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Init runs first for a user outside the EU and then for one inside. A total of one request means
// that the first run asked nothing and the second asked once.
TEST_F(ADManagerTest, EuUserWithUndecidedConsentIsAskedOnce) {
  AdSdk& sdk = AdSdk::Instance();
  for (auto location :
       {zv::platform::AdUserLocation::OutOfEU, zv::platform::AdUserLocation::InEU}) {
    // Works on a copy of the current settings, so the fixture's short load times stay in force.
    auto settings = sdk.settings();
    settings.location = location;
    sdk.Configure(settings);
    ADManager::Init("official");
    // Callbacks of this Init must finish before the next turn changes the location.
    sdk.WaitForCallbacks();
  }
  EXPECT_EQ(sdk.consentDialogRequests(), 1);
}

// With the dispatcher disposed, the reward cannot be handed to the main thread. The listener must
// turn the resulting exception into a log line, as one that left the thread function would end the
// process.
TEST_F(ADManagerTest, OutcomeWithoutDispatcherIsLoggedNotLost) {
  Boot();
  ThreadManager::Dispose();
  Frame();
  LogRecorder log;
  FromSdkThread([](ATCallbackListener& l) { l.onReward("x", {}); });
  bool reported = false;
  for (const auto& line : log.lines())
    reported |= line.find("未实例化Loom对象") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace sdktest
