#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/ui/graphic.h"
#include "engine/world/particle_spray.h"

// The burst of a ball, drawn on the canvas: dots of one colour fly off from the centre of
// the node in random directions, fall, fade and shrink over their lifetime (game time).
class ClickSpeedParticles : public zv::Graphic {
 public:
  int count = 36;
  // Speeds are drawn between half the speed and the full speed, in design units a second.
  float speed = 1100.0f;
  float lifetime = 0.75f;
  // Downward acceleration in design units a second squared.
  float gravity = 1800.0f;
  float startSize = 44.0f;
  // Dots start this far out from the centre at most (the size of what bursts).
  float radius = 0.0f;

  ClickSpeedParticles() { raycastTarget_ = false; }

  // The start colour of the next burst.
  void SetStartColor(const zv::Color& color) { SetColor(color); }
  const zv::Color& startColor() const { return color(); }
  // Emits count dots now (added to any still flying).
  void Play();
  void Clear() { spray_.particles.clear(); }
  std::size_t aliveCount() const { return spray_.particles.size(); }
  // Advances the dots by dt seconds; Update calls it with the game delta.
  void Step(float dt);

 protected:
  void Update() override;
  void OnDraw(const zv::UiDrawContext& ctx, const zv::Affine& toPixels,
              const zv::Color& tint) override;

 private:
  zv::ParticleSpray spray_{.particles = {}, .seed = 0x9E3779B9u};
};
