/*
 * Creates particles with random headings and speeds and moves them under gravity, without needing
 * a node or a clock. Emit takes its draws from NextUnit in a fixed order, so the same seed and the
 * same calls repeat the same burst.
 */
#include "engine/world/particle_spray.h"

#include <algorithm>
#include <cmath>

namespace zv {

float ParticleSpray::NextUnit() {
  // These shifts and xors turn zero into zero, so a zero seed would give 0 on each draw.
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  // The low 24 bits fit a float exactly, so the quotient can't round up to 1.
  return static_cast<float>(seed & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleSpray::Emit(int count, Vec2 origin, float speed) {
  for (int i = 0; i < count; ++i) {
    const float angle = NextUnit() * 2.0f * kPi;
    const float s = speed * (0.5f + 0.5f * NextUnit());
    particles.push_back({origin, Vec2{std::cos(angle), std::sin(angle)} * s, 0.0f, 1.0f});
  }
}

void ParticleSpray::Emit(int count, Vec2 origin, float speed, const Variety& variety) {
  for (int i = 0; i < count; ++i) {
    const float angle = NextUnit() * 2.0f * kPi;
    const float s = speed * (0.5f + 0.5f * NextUnit());
    const float size = variety.size * (variety.floor + variety.spread * NextUnit());
    const Vec2 direction{std::cos(angle), std::sin(angle)};
    const float out = variety.radius * (0.35f + 0.65f * NextUnit());
    particles.push_back({origin + direction * out, direction * s, 0.0f, size});
  }
}

void ParticleSpray::Step(float dt, float gravity, float lifetime) {
  for (Particle& p : particles) {
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles, [lifetime](const Particle& p) { return p.age >= lifetime; });
}

}  // namespace zv
