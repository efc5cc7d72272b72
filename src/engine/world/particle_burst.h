#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/world/particle_spray.h"
#include "engine/world/world_renderer.h"

namespace zv {

// A one-shot spray of particles from the node's position: each flies off in a random
// direction, falls with gravity and fades and shrinks over its lifetime (game time).
class ParticleBurst : public ClonableComponent<ParticleBurst, WorldRenderer> {
 public:
  int count() const { return count_; }
  void SetCount(int n) { count_ = n < 0 ? 0 : n; }
  const Color& startColor() const { return color_; }
  void SetStartColor(const Color& c) { color_ = c; }
  // Speeds are drawn between half the speed and the full speed, in world units a second.
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  float lifetime() const { return lifetime_; }
  void SetLifetime(float seconds) { lifetime_ = seconds > 0.0f ? seconds : 0.01f; }
  // Downward acceleration in world units a second squared.
  float gravity() const { return gravity_; }
  void SetGravity(float g) { gravity_ = g; }
  float startSize() const { return startSize_; }
  void SetStartSize(float s) { startSize_ = s; }
  // Drawn instead of a round dot when set.
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  bool playOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool on) { playOnEnable_ = on; }

  // Emits count particles now (added to any still flying).
  void Play();
  void Clear() { spray_.particles.clear(); }
  bool isPlaying() const { return !spray_.particles.empty(); }
  std::size_t aliveCount() const { return spray_.particles.size(); }
  // Advances the particles; Update calls it with the game delta.
  void Step(float dt);

 protected:
  void OnEnable() override;
  void Update() override;
  void DrawWorld(Renderer& renderer, const Affine& worldToPixels) override;

 private:
  int count_ = 20;
  float speed_ = 3.0f;
  float lifetime_ = 0.8f;
  float gravity_ = 9.8f;
  float startSize_ = 0.15f;
  bool playOnEnable_ = false;
  SpritePtr sprite_;
  ParticleSpray spray_;
};

}  // namespace zv
