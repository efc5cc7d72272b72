/*
 * Gives a collider its Box2D fixtures and takes them away again. Attach looks for a rigid body's
 * link on the node or above, makes a static body of its own when there is none, and lets the
 * derived class emit its shapes into a FixtureSink. Detach undoes that, and Rebuild does both,
 * which is how changed settings reach fixtures already made. The generation number noted in Attach
 * tells whether the Box2D pointers still belong to the current world; once it differs they must
 * not be followed.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/node.h"

namespace zv {
namespace {

// Turns emitted shapes into fixtures on one body. Degenerate shapes (no area, no
// radius) are skipped: Box2D cannot simulate them.
class FixtureSink final : public ShapeSink {
 public:
  FixtureSink(b2Body* body, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
      : body_(body), def_(def), out_(out) {}

  void Circle(Vec2 center, float radius) override {
    // Written as a negated comparison so that a NaN radius is skipped too.
    if (!(radius > b2_linearSlop * 0.5f)) return;
    b2CircleShape s;
    s.m_p.Set(center.x, center.y);
    s.m_radius = radius;
    Add(s);
  }
  void Polygon(std::span<const Vec2> points) override {
    // The upper bound also keeps the copy below inside the fixed array v.
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return;
    // Sums the cross products around the outline, which gives twice the signed area: a unit square
    // yields 2 or -2 depending on its winding. Hence the absolute value in the test below.
    float area2 = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i)
      area2 += Vec2::Cross(points[i], points[(i + 1) % points.size()]);
    if (std::fabs(area2) < 4.0f * b2_linearSlop * b2_linearSlop) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < points.size(); ++i) v[i].Set(points[i].x, points[i].y);
    b2PolygonShape s;
    s.Set(v, static_cast<int32>(points.size()));
    Add(s);
  }
  void Edge(Vec2 a, Vec2 b, float radius) override {
    if ((b - a).SqrLength() < b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape s;
    s.SetTwoSided({a.x, a.y}, {b.x, b.y});
    // Box2D keeps a skin of b2_polygonRadius around every polygon and edge; a larger
    // radius rounds the segment into a capsule-like wall.
    s.m_radius = std::max(radius, b2_polygonRadius);
    Add(s);
  }

 private:
  // The shape may live on the caller's stack, since CreateFixture clones it; the pointer is set in
  // a copy so that def_ never keeps it.
  void Add(const b2Shape& shape) {
    b2FixtureDef def = def_;
    def.shape = &shape;
    out_.push_back(body_->CreateFixture(&def));
  }
  b2Body* body_;
  b2FixtureDef def_;
  std::vector<b2Fixture*>& out_;
};

// The tolerance grows with the value: about 1e-5 near 0 and about 1e-3 near 100, where floats are
// coarser. A NaN on either side compares as different.
bool Near(const Affine& a, const Affine& b) {
  auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * (1.0f + std::fabs(x)); };
  return close(a.a, b.a) && close(a.b, b.b) && close(a.c, b.c) && close(a.d, b.d) &&
         close(a.tx, b.tx) && close(a.ty, b.ty);
}

}  // namespace

// The link, fixtures and generation keep their defaults, so a copy touches no Box2D object until
// Attach runs for it.
Collider2D::Collider2D(const Collider2D& other) : Component(other), Collider2DSettings(other) {}

Collider2D::~Collider2D() {
  Detach();
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetDensity(float density) {
  density_ = std::max(0.0f, density);
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  friction_ = std::max(0.0f, friction);
  ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
  ShapeChanged();
}

// Without a link the new setting is only stored; the next Attach reads it.
void Collider2D::ShapeChanged() {
  if (link_) Rebuild();
}

RigidBody2D* Collider2D::attachedRigidbody() const {
  if (!link_ || generation_ != PhysicsWorld::Instance().generation()) return nullptr;
  return link_->rigidBody;
}

const std::vector<b2Fixture*>& Collider2D::fixtures() const {
  static const std::vector<b2Fixture*> none;
  // Fixture pointers from an earlier world are dangling, so callers get the shared empty list
  // instead.
  if (!link_ || generation_ != PhysicsWorld::Instance().generation()) return none;
  return fixtures_;
}

int Collider2D::OverlapCollider(std::span<Collider2D*> results) const {
  return PhysicsWorld::Instance().OverlapCollider(*this, results);
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  // The sync comes first so that the test sees nodes moved since the last step. Box2D's edge
  // shapes contain no point, so they never match here.
  PhysicsWorld::Instance().SyncFromNodes();
  for (b2Fixture* f : fixtures())
    if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
  return false;
}

// A rigid body without a live body is passed over and the climb goes on. RigidBody2D::OnDestroy
// relies on this when it attaches the remaining colliders again.
BodyLink* Collider2D::FindLink() {
  for (Node* n = node(); n; n = n->parent())
    if (auto* rb = n->GetComponent<RigidBody2D>())
      if (BodyLink* l = rb->link()) return l;
  return nullptr;
}

// Needs link_ set. The node's scale stays in the result, so shapes come out scaled. For a body at
// (3, 0) turned by 90 degrees, c = 0 and s = 1, and the world point (3, 2) maps to (2, 0).
Affine Collider2D::ToBody(const Affine& bodyWorld) const {
  // The body frame is the body node's position and rotation without its scale; its
  // inverse needs no trigonometry.
  float sx = std::sqrt(bodyWorld.a * bodyWorld.a + bodyWorld.b * bodyWorld.b);
  // With the x axis scaled to nothing there is no direction to read, so the body counts as
  // unrotated.
  float c = sx > 1e-12f ? bodyWorld.a / sx : 1.0f;
  float s = sx > 1e-12f ? bodyWorld.b / sx : 0.0f;
  Affine inverse{
      c, -s, s, c, -(c * bodyWorld.tx + s * bodyWorld.ty), s * bodyWorld.tx - c * bodyWorld.ty};
  return inverse * (node() == link_->node ? bodyWorld : node()->WorldMatrix());
}

// A collider carried along by its body keeps the same relative placement, so plain motion does not
// call for new shapes; a change of scale or of the offset between the two nodes does.
bool Collider2D::PlacementChanged(const Affine& bodyWorld) const {
  if (!link_) return false;
  return !Near(ToBody(bodyWorld), builtPlacement_);
}

// Starting with Detach keeps a second call from doubling the fixtures. Box2D does not allow
// creating or destroying bodies and fixtures during a step, so this must not run from a contact
// callback.
void Collider2D::Attach() {
  Detach();
  if (!node()) return;
  PhysicsWorld& world = PhysicsWorld::Instance();
  link_ = FindLink();
  if (!link_) {
    ownLink_ = std::make_unique<BodyLink>();
    Node* n = node();
    Affine m = n->WorldMatrix();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(m.tx, m.ty);
    def.angle = m.RotationDeg() * kDeg2Rad;
    // The body points back at the link, so the link has to stay at this address while the body
    // exists; the unique_ptr sees to that.
    def.userData.pointer = reinterpret_cast<uintptr_t>(ownLink_.get());
    ownLink_->node = n;
    ownLink_->body = world.world().CreateBody(&def);
    ownLink_->lastWorld = m;
    link_ = ownLink_.get();
  }
  generation_ = world.generation();
  builtPlacement_ = ToBody(link_->node->WorldMatrix());
  b2FixtureDef def;
  def.density = density_;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  FixtureSink sink(link_->body, def, fixtures_);
  BuildShapes(builtPlacement_, sink);
  // Being on this list lets RigidBody2D::DestroyBody detach the collider before the body goes.
  link_->colliders.push_back(this);
  // New fixtures do not wake a sleeping body, which would otherwise ignore them until something
  // else disturbed it.
  if (link_->body->GetType() == b2_dynamicBody) link_->body->SetAwake(true);
}

void Collider2D::Detach() {
  if (!link_) return;
  PhysicsWorld& world = PhysicsWorld::Instance();
  // After a world reset the body and fixtures are already freed, so only the collider's own fields
  // are cleared.
  if (generation_ == world.generation()) {
    for (b2Fixture* f : fixtures_) link_->body->DestroyFixture(f);
    auto& list = link_->colliders;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (ownLink_) world.world().DestroyBody(ownLink_->body);
  }
  fixtures_.clear();
  // link_ may point into ownLink_, so this comes after its last use.
  ownLink_.reset();
  link_ = nullptr;
}

// Attach searches for the body afresh, so this also moves a collider to another body. An inactive
// collider stays detached until OnEnable.
void Collider2D::Rebuild() {
  Detach();
  if (isActiveAndEnabled()) Attach();
}

void Collider2D::OnEnable() {
  Attach();
}
void Collider2D::OnDisable() {
  Detach();
}
void Collider2D::OnDestroy() {
  Detach();
}

}  // namespace zv
