#pragma once

#include <map>
#include <string>
#include <variant>

namespace zv::platform {

// Where the SDK places a banner.
enum class AdBannerPosition { Top, Bottom };

enum class AdOrientation { Portrait, Landscape };

// Where the SDK believes the user is.
enum class AdUserLocation { Unknown, InEU, OutOfEU };

// The user's data-protection consent as the SDK keeps it.
enum class AdConsentLevel { Personalized, Nonpersonalized, Unknown };

// A banner size record.
struct AdSize {
  int width = 0;
  int height = 0;
  bool inPixels = false;
  bool operator==(const AdSize&) const = default;
};

// Extra settings of a load request, by the SDK's keys below.
using AdExtraValue = std::variant<int, std::string, AdSize>;
using AdExtras = std::map<std::string, AdExtraValue>;

inline constexpr const char* kAdBannerSizeKey = "banner_ad_size";
inline constexpr const char* kAdInlineAdaptiveWidthKey = "inline_adaptive_width";
inline constexpr const char* kAdInlineAdaptiveOrientationKey = "inline_adaptive_orientation";

// What the SDK tells about the ad behind an event.
struct AdCallbackInfo {
  std::string network = "zorvane-sim";
  std::string adSourceId;
  double ecpm = 0.0;
};

// Error codes the SDK reports with its failures.
inline constexpr const char* kAdCodeNotInitialised = "1001";
inline constexpr const char* kAdCodeNetwork = "2001";
inline constexpr const char* kAdCodeShowFailed = "3001";
inline constexpr const char* kAdCodeAlreadyShowing = "3002";
inline constexpr const char* kAdCodeNoFill = "4001";
inline constexpr const char* kAdCodeNotReady = "4002";

}  // namespace zv::platform
