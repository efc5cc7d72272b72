#pragma once

#include <cstdint>

#include "engine/math/vec2.h"
#include "engine/physics/body_link.h"
#include "engine/scene/component.h"

namespace zv {

enum class BodyType2D { Dynamic, Kinematic, Static };

// What a copy of a rigid body takes over: its settings and the motion it was given,
// behind the accessors.
struct RigidBody2DSettings {
  bool operator==(const RigidBody2DSettings&) const = default;

 protected:
  BodyType2D type_ = BodyType2D::Dynamic;
  Vec2 velocity_{};
  float angularVelocity_ = 0.0f;
  float gravityScale_ = 1.0f;
  float linearDamping_ = 0.0f;
  bool freezeRotation_ = false;
};

// A Box2D body that shares its node's pose. Dynamic bodies are moved by the simulation
// and write their pose back to the node; kinematic bodies move by their velocity only;
// static ones do not move. Moving the node from code moves the body along (before the
// next step). Colliders on this node and on descendants without a rigid body of their
// own become this body's shapes.
class RigidBody2D : public ClonableComponent<RigidBody2D>, public RigidBody2DSettings {
 public:
  using Settings = RigidBody2DSettings;

  explicit RigidBody2D(BodyType2D type = BodyType2D::Dynamic);
  // A copy has the settings, not the body: it makes its own when it enters the scene.
  RigidBody2D(const RigidBody2D& other);
  ~RigidBody2D() override;

  BodyType2D bodyType() const { return type_; }
  // May be changed at any time; a body keeps its velocity unless it becomes static.
  void SetBodyType(BodyType2D type);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);
  // Force in mass·units/s², applied over the next step.
  void AddForce(Vec2 force);
  void AddImpulse(Vec2 impulse);
  float mass() const;

  // The Box2D body while it exists in the current world (for the physics code).
  BodyLink* link();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  b2Body* LiveBody() const;
  void CreateBody();
  void DestroyBody();
  void AdoptColliders();

  bool destroying_ = false;
  BodyLink link_;
  std::uint32_t generation_ = 0;
};

}  // namespace zv
