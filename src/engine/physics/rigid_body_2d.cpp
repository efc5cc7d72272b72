/*
 * Keeps a Box2D body in step with the settings stored in a RigidBody2D. Setters store the value
 * and pass it on if a body is live, and CreateBody applies the stored values to a new one. The
 * body is made on the first enable, only switched off by a disable, and removed on destruction.
 * Access goes through link() or LiveBody(), which reject a body from before a world reset.
 */
#include "engine/physics/rigid_body_2d.h"

#include <box2d/box2d.h>

#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"

namespace zv {
namespace {
b2BodyType ToBox2D(BodyType2D type) {
  switch (type) {
    case BodyType2D::Dynamic:
      return b2_dynamicBody;
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}
}  // namespace

RigidBody2D::RigidBody2D(BodyType2D type) {
  type_ = type;
  link_.rigidBody = this;
}

// link_ is not copied, so it must be pointed at the new object. The velocities taken over are the
// last ones set, not those the simulation has reached.
RigidBody2D::RigidBody2D(const RigidBody2D& other)
    : ClonableComponent(other), RigidBody2DSettings(other) {
  link_.rigidBody = this;
}

RigidBody2D::~RigidBody2D() {
  DestroyBody();
}

b2Body* RigidBody2D::LiveBody() const {
  // After a world reset the body pointer is stale: that world freed it.
  return generation_ == PhysicsWorld::Instance().generation() ? link_.body : nullptr;
}

BodyLink* RigidBody2D::link() {
  return LiveBody() ? &link_ : nullptr;
}

// Box2D keeps the address of link_, so this object must not move while the body lives. Scale is
// left out, since a body has none; the colliders build it into their shapes.
void RigidBody2D::CreateBody() {
  PhysicsWorld& world = PhysicsWorld::Instance();
  Node* n = node();
  b2BodyDef def;
  def.type = ToBox2D(type_);
  Affine m = n->WorldMatrix();
  def.position.Set(m.tx, m.ty);
  def.angle = m.RotationDeg() * kDeg2Rad;
  def.linearVelocity.Set(velocity_.x, velocity_.y);
  def.angularVelocity = angularVelocity_ * kDeg2Rad;
  def.gravityScale = gravityScale_;
  def.linearDamping = linearDamping_;
  def.fixedRotation = freezeRotation_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&link_);
  link_.node = n;
  // After a world reset the list can still name colliders from the old world; AdoptColliders
  // brings them back.
  link_.colliders.clear();
  link_.body = world.world().CreateBody(&def);
  link_.lastWorld = m;
  generation_ = world.generation();
}

void RigidBody2D::DestroyBody() {
  if (!link()) return;
  // Colliders let go of their shapes first, then the body goes.
  auto colliders = link_.colliders;
  // Detach erases the collider from link_.colliders, hence the loop over a copy. It also destroys
  // fixtures, so the body must still exist.
  for (Collider2D* c : colliders) c->Detach();
  PhysicsWorld::Instance().world().DestroyBody(link_.body);
  link_.body = nullptr;
  link_.colliders.clear();
}

void RigidBody2D::AdoptColliders() {
  // Colliders in this subtree that were static, or belonged to a body above, move here.
  std::vector<Collider2D*> colliders;
  node()->GetComponentsInChildren(colliders);
  // Rebuild lets each collider find its nearest body again, so one below a nested rigid body
  // returns to that body and is not taken over here.
  for (Collider2D* c : colliders)
    if (c->isActiveAndEnabled() && c->attachedRigidbody() != this) c->Rebuild();
}

void RigidBody2D::OnEnable() {
  // Once destruction has begun, no new body may be made.
  if (destroying_) return;
  if (!link()) {
    CreateBody();
  } else {
    Affine m = node()->WorldMatrix();
    // The node may have moved while the body was off, so the body takes its pose before it rejoins
    // the simulation.
    link_.body->SetTransform({m.tx, m.ty}, m.RotationDeg() * kDeg2Rad);
    link_.lastWorld = m;
    link_.body->SetEnabled(true);
  }
  AdoptColliders();
}

void RigidBody2D::OnDisable() {
  // The body keeps its fixtures and velocity, and the colliders stay linked to it.
  if (link()) link_.body->SetEnabled(false);
}

void RigidBody2D::OnDestroy() {
  destroying_ = true;
  // Copied first because DestroyBody empties the list.
  auto colliders = link() ? link_.colliders : std::vector<Collider2D*>{};
  DestroyBody();
  // Shapes that stay (their node lives on) become static colliders or join a body above.
  for (Collider2D* c : colliders)
    if (c->alive() && c->isActiveAndEnabled()) c->Attach();
}

void RigidBody2D::SetBodyType(BodyType2D type) {
  // Box2D stops a body that turns static; the stored velocity follows.
  if (type == BodyType2D::Static) velocity_ = {};
  type_ = type;
  if (link()) link_.body->SetType(ToBox2D(type));
}

// The simulation changes the live body's velocity without updating velocity_, which serves only
// while there is no body.
Vec2 RigidBody2D::velocity() const {
  if (b2Body* b = LiveBody()) {
    b2Vec2 v = b->GetLinearVelocity();
    return {v.x, v.y};
  }
  return velocity_;
}

void RigidBody2D::SetVelocity(Vec2 v) {
  velocity_ = v;
  if (link()) link_.body->SetLinearVelocity({v.x, v.y});
}

float RigidBody2D::angularVelocity() const {
  if (b2Body* b = LiveBody()) return b->GetAngularVelocity() * kRad2Deg;
  return angularVelocity_;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (link()) link_.body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void RigidBody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (link()) {
    link_.body->SetGravityScale(scale);
    // A sleeping body is not integrated, so without waking it the new scale would show no effect.
    link_.body->SetAwake(true);
  }
}

void RigidBody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  // Box2D also zeroes the angular velocity when this flag changes.
  if (link()) link_.body->SetFixedRotation(freeze);
}

void RigidBody2D::SetLinearDamping(float damping) {
  linearDamping_ = damping;
  if (link()) link_.body->SetLinearDamping(damping);
}

// Nothing is stored, so a force or impulse given without a live body is lost. The true argument
// wakes a sleeping body.
void RigidBody2D::AddForce(Vec2 force) {
  if (link()) link_.body->ApplyForceToCenter({force.x, force.y}, true);
}

void RigidBody2D::AddImpulse(Vec2 impulse) {
  // Changes the velocity at once by impulse / mass: 6 on a mass of 2 adds 3 units per second.
  if (link()) link_.body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

float RigidBody2D::mass() const {
  if (b2Body* b = LiveBody()) return b->GetMass();
  return 0.0f;
}

}  // namespace zv
