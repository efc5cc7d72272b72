#pragma once

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

// A particle effect of the flying shooter's world: Play asks for a burst at its node's
// place; the level's view of the world draws it.
class FlyGameParticle : public zv::ClonableComponent<FlyGameParticle> {
 public:
  zv::Color color = zv::Color::White();
  int count = 10;
  // Raised on every Play.
  zv::Event<FlyGameParticle&> onPlay;
  int playCount = 0;

  FlyGameParticle() = default;
  // A copy starts without listeners: they belong to whoever listened to the original.
  FlyGameParticle(const FlyGameParticle& other)
      : ClonableComponent(other), color(other.color), count(other.count) {}

  void Play() {
    ++playCount;
    onPlay.Raise(*this);
  }
};
