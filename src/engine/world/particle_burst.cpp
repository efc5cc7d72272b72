#include "engine/world/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

namespace zv {

// Particles draw from a generator of their own so that effects never shift the game's
// random streams.
float ParticleBurst::NextUnit() {
  if (seed_ == 0) seed_ = static_cast<std::uint32_t>(instanceId() * 2654435761u) | 1u;
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return (seed_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleBurst::Play() {
  if (!node()) return;
  Vec2 origin = node()->position();
  for (int i = 0; i < count_; ++i) {
    float angle = NextUnit() * 2.0f * kPi;
    float s = speed_ * (0.5f + 0.5f * NextUnit());
    particles_.push_back({origin, Vec2{std::cos(angle), std::sin(angle)} * s, 0.0f});
  }
}

void ParticleBurst::Step(float dt) {
  for (Particle& p : particles_) {
    p.velocity.y -= gravity_ * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime_; });
}

void ParticleBurst::OnEnable() {
  WorldRenderer::OnEnable();
  if (playOnEnable_) Play();
}

void ParticleBurst::Update() {
  Step(static_cast<float>(Engine::Instance().time().deltaTime));
}

void ParticleBurst::DrawWorld(Renderer& renderer, const Affine& worldToPixels) {
  const Texture* tex = sprite_ ? sprite_->texture() : nullptr;
  for (const Particle& p : particles_) {
    float left = 1.0f - std::clamp(p.age / lifetime_, 0.0f, 1.0f);
    float size = startSize_ * (0.3f + 0.7f * left);
    Rect r{p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size};
    Color c = color_.WithAlpha(color_.a * left);
    if (tex)
      renderer.DrawTexture(worldToPixels, r, tex, {0, 0, 1, 1}, c);
    else
      renderer.FillEllipse(worldToPixels, r, c);
  }
}

}  // namespace zv
