#pragma once

#include "platform/ads/ad_listeners.h"

// Answers the SDK's location request: a user in the EU whose consent is still undecided
// is shown the SDK's consent dialog. Runs on the SDK's thread.
class GetLocationListener : public zv::platform::LocationListener {
 public:
  void didGetUserLocation(zv::platform::AdUserLocation location) override;
};
