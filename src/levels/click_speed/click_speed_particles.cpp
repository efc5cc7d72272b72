/*
 * Draws and moves a burst of dots held in spray_. Play adds dots, Update steps them by the game
 * delta, and OnDraw paints the ones still in the list.
 */
#include "levels/click_speed/click_speed_particles.h"

#include <algorithm>
#include <cmath>

#include "engine/math/rect.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

void ClickSpeedParticles::Play() {
  spray_.Emit(count, {0.0f, 0.0f}, speed,
              {.size = startSize, .floor = 0.6f, .spread = 0.4f, .radius = radius});
}

void ClickSpeedParticles::Step(float dt) {
  spray_.Step(dt, gravity, lifetime);
}

void ClickSpeedParticles::Update() {
  Step(static_cast<float>(zv::Engine::Instance().time().deltaTime));
}

void ClickSpeedParticles::OnDraw(const zv::UiDrawContext& ctx, const zv::Affine& toPixels,
                                 const zv::Color& tint) {
  for (const zv::ParticleSpray::Particle& p : spray_.particles) {
    // Falls from 1 to 0 over the lifetime, which must be above 0. Halfway, a dot of size 44 is
    // drawn at 28.6 with half the alpha.
    const float left = 1.0f - std::clamp(p.age / lifetime, 0.0f, 1.0f);
    const float size = p.size * (0.3f + 0.7f * left);
    const zv::Rect r{p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size};
    ctx.renderer.FillEllipse(toPixels, r, tint.WithAlpha(tint.a * left));
  }
}
