#include "platform/ads/ad_overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/ads/ad_sdk.h"

namespace zv::platform {
namespace {
constexpr float kBannerHeight = 150.0f;

// A window wider than 9:16 letterboxes the game into a column: the share of the overlay's
// width that column takes (1 on a portrait screen).
float ColumnShare(Vec2 area) {
  if (area.x <= 0.0f) return 1.0f;
  return std::min(area.x, area.y * 9.0f / 16.0f) / area.x;
}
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
  // Above every screen of the game, as an SDK's own window would be.
  node()->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);

  video_ = node()->CreateRectChild(kVideoName);
  video_->SetFillParent();
  // The dimmed backdrop takes every touch, so the game beneath cannot be played meanwhile.
  video_->AddComponent<Image>()->SetColor(Color(0.02f, 0.02f, 0.05f, 0.94f));

  Node* screen = video_->CreateRectChild("Screen");
  screen->SetSizeDelta({960, 540});
  auto* screenImage = screen->AddComponent<Image>();
  screenImage->SetShape(Shape::RoundedRect);
  screenImage->SetCornerRadius(24);
  screenImage->SetColor(Color::FromHex(0x2b3a67));
  Node* title = screen->CreateRectChild("Title");
  title->SetFillParent();
  auto* titleText = title->AddComponent<Text>();
  titleText->SetText("模拟激励视频广告");
  titleText->SetFontSize(56);
  titleText->SetAlignment(TextAnchor::MiddleCenter);
  titleText->SetRaycastTarget(false);

  countdown_ = video_->CreateRectChild("Countdown");
  countdown_->SetAnchors({0, 1}, {1, 1});
  countdown_->SetPivot({0.5f, 1});
  countdown_->SetSizeDelta({-80, 120});
  countdown_->SetAnchoredPosition({0, -80});
  auto* countdownText = countdown_->AddComponent<Text>();
  countdownText->SetFontSize(48);
  countdownText->SetAlignment(TextAnchor::MiddleCenter);
  countdownText->SetRaycastTarget(false);

  Node* close = video_->CreateRectChild("Close");
  close->SetAnchors({0.5f, 1}, {0.5f, 1});
  close->SetPivot({1, 1});
  close->SetSizeDelta({200, 110});
  auto* closeImage = close->AddComponent<Image>();
  closeImage->SetShape(Shape::RoundedRect);
  closeImage->SetCornerRadius(55);
  closeImage->SetColor(Color(1, 1, 1, 0.25f));
  close->AddComponent<Button>()->AddListener([this] { OnClickClose(); });
  Node* closeLabel = close->CreateRectChild("Label");
  closeLabel->SetFillParent();
  auto* closeText = closeLabel->AddComponent<Text>();
  closeText->SetText("关闭");
  closeText->SetFontSize(44);
  closeText->SetAlignment(TextAnchor::MiddleCenter);
  closeText->SetRaycastTarget(false);

  banner_ = node()->CreateRectChild(kBannerName);
  // Under the video: a full-screen video covers the banner, as the SDK's own window does.
  banner_->SetAsFirstSibling();
  banner_->SetSizeDelta({0, kBannerHeight});
  banner_->AddComponent<Image>()->SetColor(Color::FromHex(0x1f2937));
  Node* bannerLabel = banner_->CreateRectChild("Label");
  bannerLabel->SetFillParent();
  auto* bannerText = bannerLabel->AddComponent<Text>();
  bannerText->SetText("广告 · 模拟横幅");
  bannerText->SetFontSize(40);
  bannerText->SetColor(Color(1, 1, 1, 0.8f));
  bannerText->SetAlignment(TextAnchor::MiddleCenter);
  bannerText->SetRaycastTarget(false);
  Refresh();
}

void AdOverlay::Update() {
  if (sdk_.rewardedVideoShowing())
    sdk_.TickRewardedVideo(Engine::Instance().time().unscaledDeltaTime);
  Refresh();
}

void AdOverlay::Refresh() {
  bool playing = sdk_.rewardedVideoShowing();
  video_->SetActive(playing);
  const Vec2 area = node()->size();
  const float share = ColumnShare(area);
  if (playing) {
    countdown_->GetComponent<Text>()->SetText(CountdownText(sdk_.rewardedVideoSecondsLeft()));
    // The dim covers the whole window; the video, its countdown and its close button keep
    // to the column and its scale, as on the phone, so the button never overlaps the video.
    if (Node* screen = video_->FindChild("Screen")) screen->SetLocalScale(share);
    countdown_->SetLocalScale(share);
    countdown_->SetAnchoredPosition({0, -80 * share});
    if (Node* close = video_->FindChild("Close")) {
      close->SetLocalScale(share);
      close->SetAnchoredPosition({(area.x * 0.5f - 40) * share, -220 * share});
    }
  }
  std::string bannerId = sdk_.visibleBannerId();
  banner_->SetActive(!bannerId.empty());
  if (bannerId.empty()) return;
  bool top = sdk_.bannerPosition(bannerId) == AdBannerPosition::Top;
  banner_->SetAnchors({0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f});
  banner_->SetPivot({0.5f, top ? 1.0f : 0.0f});
  // The strip keeps to the column and its scale, as a real banner keeps its size on the
  // device.
  banner_->SetSizeDelta({area.x, kBannerHeight});
  banner_->SetLocalScale(share);
}

}  // namespace zv::platform
