/*
 * Runs a particle spray as a component: Play adds particles at the node's position, Update moves
 * them by game time, and DrawWorld derives size and opacity from their age. Positions are in world
 * space, so particles in flight don't follow the node.
 */
#include "engine/world/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

namespace zv {

void ParticleBurst::Play() {
  if (!node()) return;
  // Each burst has a stream of its own, seeded by the component.
  if (spray_.seed == 0) spray_.seed = static_cast<std::uint32_t>(instanceId() * 2654435761u) | 1u;
  spray_.Emit(count_, node()->position(), speed_);
}

void ParticleBurst::Step(float dt) {
  spray_.Step(dt, gravity_, lifetime_);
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
  for (const ParticleSpray::Particle& p : spray_.particles) {
    // Runs from 1 at birth to 0 at the end of life; halfway through, opacity is half the start
    // colour's and size 0.65 of the start size.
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
