#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec2.h"

namespace zv {

// The motion shared by particle effects, in the world or on the canvas: a spray of
// particles flies off in random directions, falls with gravity and dies at the end of its
// lifetime. Draws come from a generator of its own so that effects never shift the game's
// random streams.
struct ParticleSpray {
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0.0f;
    // Its size, when the burst varies sizes (else 1, and the effect sizes its particles).
    float size = 1.0f;
  };
  // Optional variety of a burst: sizes of size × (floor + spread × a draw), starting points
  // out to radius (from 0.35 of it) instead of at the origin.
  struct Variety {
    float size = 1.0f;
    float floor = 1.0f;
    float spread = 0.0f;
    float radius = 0.0f;
  };

  std::vector<Particle> particles;
  std::uint32_t seed = 0;

  // A uniform draw in [0, 1); the seed must not be 0.
  float NextUnit();
  // count particles from origin with speeds between half the speed and the full speed.
  void Emit(int count, Vec2 origin, float speed);
  void Emit(int count, Vec2 origin, float speed, const Variety& variety);
  // Advances the particles by dt seconds and drops those past their lifetime.
  void Step(float dt, float gravity, float lifetime);
};

}  // namespace zv
