#include "sdk/get_location_listener.h"

#include <string>

#include "engine/core/log.h"
#include "platform/ads/ad_sdk.h"

void GetLocationListener::didGetUserLocation(zv::platform::AdUserLocation location) {
  using namespace zv::platform;
  zv::Log::Info(" didGetUserLocation(): " + std::to_string(static_cast<int>(location)));
  AdSdk& sdk = AdSdk::Instance();
  // Both conditions must hold, so a user outside the EU, or one whose consent level is already
  // set, sees no dialog.
  if (location == AdUserLocation::InEU && sdk.consentLevel() == AdConsentLevel::Unknown)
    sdk.ShowConsentDialog();
}
