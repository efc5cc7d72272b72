/*
 * Runs one Box2D world beside the node tree. A fixed step copies nodes moved by code onto their
 * bodies, simulates, writes moving bodies back to their nodes and then delivers the trigger
 * entries gathered by the contact listener. Overlap queries sync from the nodes first as well.
 * User data leads back from Box2D: bodies point to a BodyLink, fixtures to a Collider2D. A reset
 * replaces the world and raises the generation, by which colliders notice that their fixtures are
 * gone.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/body_link.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/trigger_listener_2d.h"
#include "engine/runtime/engine.h"
#include "engine/scene/node.h"

namespace zv {
namespace {

constexpr Vec2 kDefaultGravity{0.0f, -9.81f};
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
BodyLink* LinkOf(b2Body* b) {
  return reinterpret_cast<BodyLink*>(b->GetUserData().pointer);
}

// Exact on purpose: lastWorld is a stored copy of the node's matrix, so even a tiny difference is
// a move the body must follow.
bool Same(const Affine& x, const Affine& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// Orders the two by address, so (a, b) and (b, a) share one entry in the touch counts.
std::pair<const Collider2D*, const Collider2D*> Key(const Collider2D* a, const Collider2D* b) {
  return a < b ? std::pair{a, b} : std::pair{b, a};
}

// Collects distinct colliders whose shapes overlap a probe shape.
class OverlapQuery final : public b2QueryCallback {
 public:
  OverlapQuery(const b2Shape& probe, const b2Transform& probeXf, const Collider2D* skip,
               std::span<Collider2D*> results)
      : probe_(probe), xf_(probeXf), skip_(skip), results_(results) {}

  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (!c || c == skip_) return true;
    auto found = results_.subspan(0, count_);
    // One collider can own several fixtures, such as a capsule's box and circles, but is listed
    // once.
    if (std::find(found.begin(), found.end(), c) != found.end()) return true;
    // QueryAABB only matches bounding boxes, so the real shapes are tested here before the
    // collider counts as a hit.
    if (!b2TestOverlap(&probe_, 0, f->GetShape(), 0, xf_, f->GetBody()->GetTransform()))
      return true;
    results_[count_++] = c;
    // Returning false ends the query once the buffer is full.
    return count_ < results_.size();
  }
  std::size_t count() const { return count_; }
  bool full() const { return count_ >= results_.size(); }
  std::span<Collider2D*> rest() { return results_; }

 private:
  const b2Shape& probe_;
  b2Transform xf_;
  const Collider2D* skip_;
  std::span<Collider2D*> results_;
  std::size_t count_ = 0;
};

void Notify(Collider2D* self, Collider2D* other) {
  std::vector<Node*> nodes{self->node()};
  // Listeners on the collider's own node are told first, then those on its rigid body's node,
  // unless both are the same node.
  if (RigidBody2D* rb = self->attachedRigidbody(); rb && rb->node() != self->node())
    nodes.push_back(rb->node());
  for (Node* n : nodes) {
    auto components = n->components();
    for (auto& c : components) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* listener = dynamic_cast<TriggerListener2D*>(c.get()))
        listener->OnTriggerEnter2D(other);
      // A listener may destroy either collider at once (DestroyImmediate).
      if (!self->alive() || !other->alive()) return;
    }
  }
}

}  // namespace

struct PhysicsWorld::Listener final : b2ContactListener {
  explicit Listener(PhysicsWorld& w) : world(w) {}
  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // Contacts between two solid fixtures are left to the solver; a pair is passed on when at
    // least one side is a sensor.
    if (a->IsSensor() || b->IsSensor()) world.OnContactBegin(ColliderOf(a), ColliderOf(b));
  }
  void EndContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->IsSensor() || b->IsSensor()) world.OnContactEnd(ColliderOf(a), ColliderOf(b));
  }
  PhysicsWorld& world;
};

PhysicsWorld& PhysicsWorld::Instance() {
  // Never destroyed: components torn down during exit still release their bodies here.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld()
    : listener_(std::make_unique<Listener>(*this)), gravity_(kDefaultGravity) {
  world_ = std::make_unique<b2World>(b2Vec2{gravity_.x, gravity_.y});
  world_->SetContactListener(listener_.get());
  Engine& engine = Engine::Instance();
  engine.onFixedStep.Add(
      [this] { Step(static_cast<float>(Engine::Instance().time().fixedDeltaTime)); });
  engine.onReset.Add([this] { Reset(); });
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  gravity_ = gravity;
  world_->SetGravity({gravity.x, gravity.y});
}

int PhysicsWorld::bodyCount() const {
  return world_->GetBodyCount();
}

void PhysicsWorld::Reset() {
  // The assignment frees the old world with its bodies and fixtures. Raising the generation below
  // keeps colliders from using those pointers afterwards.
  world_ = std::make_unique<b2World>(b2Vec2{kDefaultGravity.x, kDefaultGravity.y});
  // A new b2World has no listener, so without this line trigger entries would stop after a reset.
  world_->SetContactListener(listener_.get());
  gravity_ = kDefaultGravity;
  ++generation_;
  // The old world goes without EndContact calls, so its touch counts have to be dropped by hand.
  touching_.clear();
  entered_.clear();
}

void PhysicsWorld::Step(float dt) {
  if (world_->GetBodyCount() == 0 || dt <= 0.0f) return;
  // The order matters: moves by code must reach the bodies before the simulation, and nodes must
  // hold the new poses before listeners run.
  SyncFromNodes();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  WriteBack();
  DeliverTriggers();
}

void PhysicsWorld::SyncFromNodes() {
  // Rebuild edits link->colliders and may destroy and create whole bodies, so changed colliders
  // are gathered first and rebuilt once both lists have been walked.
  std::vector<Collider2D*> moved;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    BodyLink* link = LinkOf(b);
    if (!link || !link->node || !b->IsEnabled()) continue;
    Affine m = link->node->WorldMatrix();
    if (!Same(m, link->lastWorld)) {
      b->SetTransform({m.tx, m.ty}, m.RotationDeg() * kDeg2Rad);
      b->SetAwake(true);
      link->lastWorld = m;
    }
    for (Collider2D* c : link->colliders)
      if (c->PlacementChanged(m)) moved.push_back(c);
  }
  for (Collider2D* c : moved) c->Rebuild();
}

void PhysicsWorld::WriteBack() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
    // The simulation does not move a kinematic body without velocity, so its node's pose is left
    // as it is instead of being rewritten with rounding.
    if (b->GetType() == b2_kinematicBody && b->GetLinearVelocity() == b2Vec2_zero &&
        b->GetAngularVelocity() == 0.0f)
      continue;
    BodyLink* link = LinkOf(b);
    if (!link || !link->node) continue;
    Node* n = link->node;
    b2Vec2 p = b->GetPosition();
    Node* parent = n->parent();
    // Body poses are in world space, while the node stores a local one. With an unrotated parent
    // at x 10 and scale 2, a body at x 14 gives local x 2.
    Affine pm = parent ? parent->WorldMatrix() : Affine{};
    n->SetLocalPosition(pm.Inverse().Apply({p.x, p.y}));
    // A body at 90 degrees under a parent at 30 gets a local rotation of 60. With fixed rotation
    // the node keeps its own angle.
    if (!b->IsFixedRotation()) n->SetLocalRotation(b->GetAngle() * kRad2Deg - pm.RotationDeg());
    // Read back what the node now says, so the next step sees no move by code.
    link->lastWorld = n->WorldMatrix();
  }
}

void PhysicsWorld::OnContactBegin(Collider2D* a, Collider2D* b) {
  if (!a || !b) return;
  // Counts touching fixture pairs, not colliders. If a trigger meets a capsule's box and then a
  // circle, the count goes to 1 and 2, and only the first queues an entry. Handles are queued
  // because a collider may be destroyed before delivery.
  if (++touching_[Key(a, b)] == 1)
    entered_.emplace_back(Handle<Collider2D>(a), Handle<Collider2D>(b));
}

void PhysicsWorld::OnContactEnd(Collider2D* a, Collider2D* b) {
  auto it = touching_.find(Key(a, b));
  // The pair is forgotten when its last fixture contact ends, so touching again later counts as a
  // new entry.
  if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
}

void PhysicsWorld::DeliverTriggers() {
  // Listeners run arbitrary code, and a Reset from one clears entered_, so the loop walks a batch
  // moved out of it.
  auto batch = std::move(entered_);
  entered_.clear();
  for (auto& [ha, hb] : batch) {
    Collider2D* a = ha.get();
    Collider2D* b = hb.get();
    if (!a || !b) continue;
    Notify(a, b);
    // The first round may have destroyed either collider, so both handles are asked again before
    // the other side is told.
    if (ha.get() && hb.get()) Notify(b, a);
  }
}

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::span<Collider2D*> results) {
  if (results.empty() || radius <= 0.0f) return 0;
  SyncFromNodes();
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf;
  xf.Set({center.x, center.y}, 0.0f);
  OverlapQuery query(circle, xf, nullptr, results);
  // The box only has to enclose the circle: centre (2, 3) with radius 1 spans (1, 2) to (3, 4).
  // ReportFixture then tests the circle itself.
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  world_->QueryAABB(&query, box);
  return static_cast<int>(query.count());
}

int PhysicsWorld::OverlapCollider(const Collider2D& collider, std::span<Collider2D*> results) {
  if (results.empty()) return 0;
  SyncFromNodes();
  std::size_t total = 0;
  for (b2Fixture* f : collider.fixtures()) {
    if (total >= results.size()) break;
    // Keep what earlier shapes found: pass the whole buffer, with the count so far.
    std::span<Collider2D*> rest = results.subspan(total);
    OverlapQuery query(*f->GetShape(), f->GetBody()->GetTransform(), &collider, rest);
    world_->QueryAABB(&query, f->GetAABB(0));
    for (std::size_t i = 0; i < query.count(); ++i) {
      auto found = results.subspan(0, total);
      // Each query writes into the free tail of results, so colliders found through an earlier
      // fixture are dropped while the rest move up. With total 1 and new hits A and B, where A is
      // already listed, B moves from slot 2 to slot 1.
      if (std::find(found.begin(), found.end(), rest[i]) == found.end()) results[total++] = rest[i];
    }
  }
  return static_cast<int>(total);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point) {
  SyncFromNodes();
  struct PointQuery final : b2QueryCallback {
    b2Vec2 p;
    Collider2D* hit = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      // Box2D's edge shapes contain no points, so an edge collider is not returned here.
      if (!f->TestPoint(p)) return true;
      hit = ColliderOf(f);
      // Stops at the first fixture that contains the point; where colliders overlap, the query's
      // own order decides which one that is.
      return false;
    }
  } query;
  query.p.Set(point.x, point.y);
  b2AABB box;
  // The margin gives the search box a little extent around the point; TestPoint still decides on
  // the exact position.
  box.lowerBound = query.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = query.p + b2Vec2(1e-4f, 1e-4f);
  world_->QueryAABB(&query, box);
  return query.hit;
}

}  // namespace zv
