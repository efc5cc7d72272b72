#include "levels/click_speed/click_speed_particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/rect.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

float ClickSpeedParticles::NextUnit() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ClickSpeedParticles::Play() {
  for (int i = 0; i < count; ++i) {
    const float angle = NextUnit() * 2.0f * std::numbers::pi_v<float>;
    const float s = speed * (0.5f + 0.5f * NextUnit());
    const float size = startSize * (0.6f + 0.4f * NextUnit());
    const zv::Vec2 direction{std::cos(angle), std::sin(angle)};
    const float out = radius * (0.35f + 0.65f * NextUnit());
    particles_.push_back({direction * out, direction * s, 0.0f, size});
  }
}

void ClickSpeedParticles::Step(float dt) {
  for (Particle& p : particles_) {
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ClickSpeedParticles::Update() {
  Step(static_cast<float>(zv::Engine::Instance().time().deltaTime));
}

void ClickSpeedParticles::OnDraw(const zv::UiDrawContext& ctx, const zv::Affine& toPixels,
                                 const zv::Color& tint) {
  for (const Particle& p : particles_) {
    const float left = 1.0f - std::clamp(p.age / lifetime, 0.0f, 1.0f);
    const float size = p.size * (0.3f + 0.7f * left);
    const zv::Rect r{p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size};
    ctx.renderer.FillEllipse(toPixels, r, tint.WithAlpha(tint.a * left));
  }
}
