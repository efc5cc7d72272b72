#pragma once

#include <string>

#include "engine/scene/component.h"

namespace zv::platform {

class AdSdk;

// What the simulated SDK puts on screen, above the game: the rewarded video as a
// full-screen overlay with its countdown and a close button, and the banner strip at
// the bottom. It follows the SDK's state every frame and runs the video's countdown on
// real time.
class AdOverlay : public Component {
 public:
  static constexpr const char* kNodeName = "AdOverlay";
  static constexpr const char* kVideoName = "RewardedVideo";
  static constexpr const char* kBannerName = "Banner";
  static constexpr int kSortingOrder = 30000;

  explicit AdOverlay(AdSdk& sdk) : sdk_(sdk) {}

  // Puts the overlay into the scene unless it is there already (main thread).
  static AdOverlay* Ensure(AdSdk& sdk);

  // The text of the countdown line for the seconds left.
  static std::string CountdownText(double secondsLeft);
  // The close button.
  void OnClickClose();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Refresh();

  AdSdk& sdk_;
  Node* video_ = nullptr;
  Node* countdown_ = nullptr;
  Node* banner_ = nullptr;
};

}  // namespace zv::platform
