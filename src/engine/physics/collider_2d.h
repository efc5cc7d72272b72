#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/affine.h"
#include "engine/math/vec2.h"
#include "engine/physics/body_link.h"
#include "engine/scene/component.h"

class b2Fixture;

namespace zv {

class RigidBody2D;

// Receives a collider's shapes in its body's space.
class ShapeSink {
 public:
  virtual void Circle(Vec2 center, float radius) = 0;
  // A convex polygon of 3 to 8 points, counter-clockwise or clockwise.
  virtual void Polygon(std::span<const Vec2> points) = 0;
  // A segment thickened by radius on both sides (0: a bare line).
  virtual void Edge(Vec2 a, Vec2 b, float radius) = 0;

 protected:
  ~ShapeSink() = default;
};

// What a copy of a collider takes over: its shape settings, behind the accessors.
struct Collider2DSettings {
  bool operator==(const Collider2DSettings&) const = default;

 protected:
  Vec2 offset_{};
  bool isTrigger_ = false;
  float density_ = 1.0f;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
};

// Base of the 2D colliders: the shape in the node's local space, shifted by offset and
// scaled with the node. It belongs to the nearest rigid body on its node or above; with
// none it is a static collider that follows its node. A trigger collider does not push
// anything; it reports overlaps to TriggerListener2D components.
class Collider2D : public Component, public Collider2DSettings {
 public:
  using Settings = Collider2DSettings;

  Collider2D() = default;
  // A copy has the shape settings, not the Box2D shapes.
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  float density() const { return density_; }
  void SetDensity(float density);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The rigid body this collider is a shape of, or nullptr (static collider).
  RigidBody2D* attachedRigidbody() const;
  // Colliders overlapping this one, at most results.size(); returns the count.
  int OverlapCollider(std::span<Collider2D*> results) const;
  bool OverlapPoint(Vec2 worldPoint) const;

  // ---- for the physics code ----
  // Re-creates the shapes (after a change of shape, scale, or of the owning body).
  void Rebuild();
  void Detach();
  void Attach();
  // True when the node's placement relative to the body changed since the shapes were
  // made; bodyWorld is the body node's world transform.
  bool PlacementChanged(const Affine& bodyWorld) const;
  const std::vector<b2Fixture*>& fixtures() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Emits the shapes; toBody maps the node's local space (offset not applied) to the body.
  virtual void BuildShapes(const Affine& toBody, ShapeSink& sink) const = 0;
  // Setters of derived shapes call this.
  void ShapeChanged();

 private:
  Affine ToBody(const Affine& bodyWorld) const;
  BodyLink* FindLink();

  BodyLink* link_ = nullptr;
  std::unique_ptr<BodyLink> ownLink_;
  std::vector<b2Fixture*> fixtures_;
  Affine builtPlacement_;
  std::uint32_t generation_ = 0;
};

}  // namespace zv
