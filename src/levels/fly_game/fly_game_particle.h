#pragma once

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

// What a copy of a particle effect takes over: its look.
struct FlyGameParticleSettings {
  zv::Color color = zv::Color::White();
  int count = 10;

  bool operator==(const FlyGameParticleSettings&) const = default;
};

// A particle effect of the flying shooter's world: Play asks for a burst at its node's
// place; the level's view of the world draws it.
class FlyGameParticle : public zv::ClonableComponent<FlyGameParticle>,
                        public FlyGameParticleSettings {
 public:
  using Settings = FlyGameParticleSettings;

  // Raised on every Play.
  zv::Event<FlyGameParticle&> onPlay;
  int playCount = 0;

  FlyGameParticle() = default;
  // A copy starts without listeners: they belong to whoever listened to the original.
  FlyGameParticle(const FlyGameParticle& other)
      : ClonableComponent(other), FlyGameParticleSettings(other) {}

  void Play() {
    ++playCount;
    onPlay.Raise(*this);
  }
};
