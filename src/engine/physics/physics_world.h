#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/object.h"

class b2World;

namespace zv {

class Collider2D;
struct BodyLink;

// The 2D physics world (Box2D). It steps on every engine fixed step, after the
// components' FixedUpdate: bodies moved by code follow their nodes, the world steps,
// moving bodies write their pose back to their nodes, then trigger-enter callbacks run.
// World units are the nodes' world units. Engine::Reset empties it.
class PhysicsWorld {
 public:
  static PhysicsWorld& Instance();

  Vec2 gravity() const { return gravity_; }
  void SetGravity(Vec2 gravity);

  // One step of dt seconds; the engine does this on its own, tests and tools may too.
  void Step(float dt);
  // Moves every body to its node's pose where code has moved the node (queries do this
  // first, so they see what the nodes show).
  void SyncFromNodes();

  // Colliders overlapping a circle (triggers included), each once, at most results.size()
  // of them. Returns how many were written.
  int OverlapCircle(Vec2 center, float radius, std::span<Collider2D*> results);
  // Colliders overlapping the given one (itself excluded).
  int OverlapCollider(const Collider2D& collider, std::span<Collider2D*> results);
  // The first collider under a world point, or nullptr.
  Collider2D* OverlapPoint(Vec2 point);

  // Drops every body and pending callback and restores the default gravity.
  void Reset();

  int bodyCount() const;
  // Changes on every Reset; components holding Box2D objects from an older world treat
  // them as gone.
  std::uint32_t generation() const { return generation_; }
  b2World& world() { return *world_; }

  // Used by the contact listener.
  void OnContactBegin(Collider2D* a, Collider2D* b);
  void OnContactEnd(Collider2D* a, Collider2D* b);

 private:
  PhysicsWorld();
  void WriteBack();
  void DeliverTriggers();

  std::unique_ptr<b2World> world_;
  struct Listener;
  std::unique_ptr<Listener> listener_;
  Vec2 gravity_;
  std::uint32_t generation_ = 1;
  // Touching fixture pairs per collider pair: a collider of several shapes enters once.
  std::map<std::pair<const Collider2D*, const Collider2D*>, int> touching_;
  std::vector<std::pair<Handle<Collider2D>, Handle<Collider2D>>> entered_;
};

}  // namespace zv
