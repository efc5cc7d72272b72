#include "platform/ads/ad_overlay.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/runtime/engine.h"
#include "platform/ads/ad_sdk.h"

namespace zv::platform {
namespace {
constexpr float kBannerHeight = 150.0f;
}  // namespace

AdOverlay* AdOverlay::Ensure(AdSdk& sdk) {
  Node* root = Engine::Instance().scene().root();
  if (Node* existing = root->FindChild(kNodeName))
    if (auto* overlay = existing->GetComponent<AdOverlay>()) {
      existing->SetAsLastSibling();
      return overlay;
    }
  Node* node = root->CreateRectChild(kNodeName);
  node->SetFillParent();
  return node->AddComponent<AdOverlay>(sdk);
}

std::string AdOverlay::CountdownText(double secondsLeft) {
  int whole = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
  if (whole <= 0) return "奖励已获得，可以关闭广告";
  return fmt::format("广告 {} 秒后可获得奖励", whole);
}

void AdOverlay::OnClickClose() {
  sdk_.CloseRewardedVideo();
}

void AdOverlay::Awake() {
  video_ = node()->CreateRectChild(kVideoName);
  video_->SetFillParent();
  countdown_ = video_->CreateRectChild("Countdown");
  countdown_->SetAnchors({0, 1}, {1, 1});
  countdown_->SetPivot({0.5f, 1});
  countdown_->SetSizeDelta({-80, 120});
  countdown_->SetAnchoredPosition({0, -60});
  Node* close = video_->CreateRectChild("Close");
  close->SetAnchors({1, 1}, {1, 1});
  close->SetPivot({1, 1});
  close->SetSizeDelta({160, 160});
  close->SetAnchoredPosition({-40, -200});

  banner_ = node()->CreateRectChild(kBannerName);
  banner_->SetAnchors({0, 0}, {1, 0});
  banner_->SetPivot({0.5f, 0});
  banner_->SetSizeDelta({0, kBannerHeight});
  Refresh();
}

void AdOverlay::Update() {
  if (sdk_.rewardedVideoShowing())
    sdk_.TickRewardedVideo(Engine::Instance().time().unscaledDeltaTime);
  Refresh();
}

void AdOverlay::Refresh() {
  video_->SetActive(sdk_.rewardedVideoShowing());
  std::string bannerId = sdk_.visibleBannerId();
  banner_->SetActive(!bannerId.empty());
  if (bannerId.empty()) return;
  bool top = sdk_.bannerPosition(bannerId) == AdBannerPosition::Top;
  banner_->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
  banner_->SetPivot({0.5f, top ? 1.0f : 0.0f});
}

}  // namespace zv::platform
