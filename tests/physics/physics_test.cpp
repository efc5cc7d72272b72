/*
 * Runs the physics through the engine's frames and checks trigger messages, body kinds, overlap
 * queries and the lifetime of bodies. A test builds nodes under the scene root, adds bodies and
 * colliders, advances time with Steps and reads positions, velocities or recorded enters back from
 * the components. Engine and PhysicsWorld are single shared instances, so the fixture resets the
 * engine around each test. Some overlap queries are made without a step before them, because they
 * have to see nodes where they are now.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/trigger_listener_2d.h"
#include "engine/runtime/engine.h"

namespace zv {
namespace {

// Is a component and a listener at once, so adding it to a node is enough to hear triggers.
// Repeated enters are not merged, so the size of the list counts the messages. The pointers are
// borrowed from the scene.
struct TriggerRecorder : Component, TriggerListener2D {
  std::vector<Collider2D*> entered;
  void OnTriggerEnter2D(Collider2D* other) override { entered.push_back(other); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // Resetting before the test as well as after it keeps nodes and time settings left by other
  // tests in the program out of this one.
  void SetUp() override { Engine::Instance().Reset(); }
  void TearDown() override { Engine::Instance().Reset(); }
  Node* Root() { return Engine::Instance().scene().root(); }
  // One frame of exactly one fixed step.
  void Steps(int n) {
    // The distances expected below rest on a step of 0.02 seconds, so Steps(50) is one second.
    for (int i = 0; i < n; ++i) Engine::Instance().Frame(Engine::Instance().time().fixedDeltaTime);
  }
  Node* Ball(Vec2 at, BodyType2D type = BodyType2D::Dynamic) {
    Node* n = Root()->CreateChild("ball");
    n->SetPosition(at);
    n->AddComponent<RigidBody2D>(type);
    n->AddComponent<CircleCollider2D>(0.5f);
    return n;
  }
};

using ShapeMaker = std::function<Collider2D*(Node*)>;

class FallIntoTrigger : public PhysicsTest, public ::testing::WithParamInterface<ShapeMaker> {};

TEST_P(FallIntoTrigger, BothSidesHearTheEnterOnce) {
  Node* sensor = Root()->CreateChild("sensor");
  sensor->SetPosition({0, -5});
  auto* zone = sensor->AddComponent<BoxCollider2D>(Vec2{10, 1});
  zone->SetTrigger(true);
  auto* sensorEar = sensor->AddComponent<TriggerRecorder>();

  Node* body = Root()->CreateChild("body");
  body->AddComponent<RigidBody2D>();
  // The parameter adds the collider, so each shape goes through the same fall.
  Collider2D* shape = GetParam()(body);
  auto* bodyEar = body->AddComponent<TriggerRecorder>();

  Steps(100);  // two seconds: far past the sensor
  // The sensor sits at -5, so a centre below -6 shows that the trigger did not hold the body up.
  EXPECT_LT(body->position().y, -6.0f);
  ASSERT_EQ(sensorEar->entered.size(), 1u);
  EXPECT_EQ(sensorEar->entered[0], shape);
  ASSERT_EQ(bodyEar->entered.size(), 1u);
  EXPECT_EQ(bodyEar->entered[0], zone);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FallIntoTrigger,
                         ::testing::Values(
                             [](Node* n) -> Collider2D* {
                               return n->AddComponent<CircleCollider2D>(0.5f);
                             },
                             [](Node* n) -> Collider2D* {
                               return n->AddComponent<BoxCollider2D>(Vec2{1, 1});
                             },
                             // Several Box2D shapes, still one collider entering once.
                             [](Node* n) -> Collider2D* {
                               return n->AddComponent<CapsuleCollider2D>(Vec2{0.5f, 2});
                             }));

TEST_F(PhysicsTest, ListenerOnTheBodyNodeHearsChildColliders) {
  Node* sensor = Root()->CreateChild("sensor");
  sensor->SetPosition({0, -3});
  sensor->AddComponent<BoxCollider2D>(Vec2{10, 1})->SetTrigger(true);
  Node* craft = Root()->CreateChild("craft");
  craft->AddComponent<RigidBody2D>();
  auto* ear = craft->AddComponent<TriggerRecorder>();
  Node* hull = craft->CreateChild("hull");
  auto* hullEar = hull->AddComponent<TriggerRecorder>();
  // The hull has no body of its own, so its collider belongs to the one on craft. An enter is then
  // reported on both nodes, once each.
  auto* shape = hull->AddComponent<CircleCollider2D>(0.5f);
  Steps(60);
  EXPECT_EQ(shape->attachedRigidbody(), craft->GetComponent<RigidBody2D>());
  EXPECT_EQ(ear->entered.size(), 1u);
  EXPECT_EQ(hullEar->entered.size(), 1u);
}

TEST_F(PhysicsTest, DynamicBodyRestsOnStaticGround) {
  Node* ground = Root()->CreateChild("ground");
  ground->SetPosition({0, -2});
  ground->AddComponent<EdgeCollider2D>(std::vector<Vec2>{{-10, 0}, {10, 0}});
  Node* ball = Ball({0, 0});
  Steps(150);
  // The ground line is at -2 and the ball's radius is 0.5, so its centre rests at -1.5. The
  // tolerance leaves room for the small gap or overlap of a resting contact.
  EXPECT_NEAR(ball->position().y, -1.5f, 0.05f);
  EXPECT_NEAR(ball->GetComponent<RigidBody2D>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, BodyKindsSwitchAtRunTime) {
  Node* hand = Root()->CreateChild("hand");
  Node* stick = hand->CreateChild("stick");
  auto* rb = stick->AddComponent<RigidBody2D>(BodyType2D::Kinematic);
  stick->AddComponent<BoxCollider2D>(Vec2{0.2f, 2});

  // Kinematic: no gravity, and it follows its moving parent.
  Steps(10);
  EXPECT_EQ(stick->position(), Vec2(0, 0));
  hand->SetPosition({3, 4});
  Steps(1);
  EXPECT_EQ(stick->position(), Vec2(3, 4));

  // Dynamic: falls from where it hangs.
  stick->SetParent(nullptr, true);
  rb->SetBodyType(BodyType2D::Dynamic);
  // Clearing the velocity makes the fall start from rest.
  rb->SetVelocity({0, 0});
  Steps(25);
  float dropped = stick->position().y;
  // The stick hung at y = 4, so it must have dropped by more than one unit in these 25 steps.
  EXPECT_LT(dropped, 3.0f);
  EXPECT_LT(rb->velocity().y, -1.0f);

  // Kinematic again with no velocity: it stays where it was caught.
  rb->SetBodyType(BodyType2D::Kinematic);
  // A kinematic body still moves by its velocity, as the last part of this test shows, so the
  // speed of the fall has to be cleared for it to stay put.
  rb->SetVelocity({0, 0});
  Steps(25);
  EXPECT_FLOAT_EQ(stick->position().y, dropped);

  // Kinematic with a velocity moves by it and ignores gravity.
  rb->SetVelocity({1, 0});
  Steps(50);
  // It starts at x = 3 and moves at 1 unit per second for 50 steps of 0.02 seconds, which ends at
  // 4.
  EXPECT_NEAR(stick->position().x, 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(stick->position().y, dropped);
}

TEST_F(PhysicsTest, GravityScaleZeroKeepsVelocity) {
  Node* bullet = Ball({0, 0});
  auto* rb = bullet->GetComponent<RigidBody2D>();
  rb->SetGravityScale(0);
  rb->SetVelocity({2, 0});
  Steps(50);
  // 2 units per second for one second give 2, so the velocity isn't damped either.
  EXPECT_NEAR(bullet->position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(bullet->position().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, OverlapCircleFindsCollidersWhereTheirNodesAre) {
  Node* a = Ball({0.8f, 0}, BodyType2D::Static);
  Node* b = Ball({-0.5f, 0.5f}, BodyType2D::Kinematic);
  Ball({5, 5});
  Node* loose = Root()->CreateChild("loose");
  loose->SetPosition({20, 0});
  auto* looseShape = loose->AddComponent<BoxCollider2D>(Vec2{1, 1});
  looseShape->SetTrigger(true);

  std::array<Collider2D*, 10> found{};
  auto& world = PhysicsWorld::Instance();
  // Two circles of radius 0.5 overlap below a centre distance of 1. The first ball is 0.8 away and
  // the second about 0.71, while the others are far off.
  ASSERT_EQ(world.OverlapCircle({0, 0}, 0.5f, found), 2);
  // Only the first two slots were filled. Their order is not promised, so each collider is
  // searched for.
  std::vector<Collider2D*> hit(found.begin(), found.begin() + 2);
  EXPECT_NE(std::find(hit.begin(), hit.end(), a->GetComponent<Collider2D>()), hit.end());
  EXPECT_NE(std::find(hit.begin(), hit.end(), b->GetComponent<Collider2D>()), hit.end());

  // The buffer bounds the answer.
  std::array<Collider2D*, 1> one{};
  // Two colliders overlap, but the count returned is what fitted into the buffer, so it can be
  // used as a loop bound.
  EXPECT_EQ(world.OverlapCircle({0, 0}, 0.5f, one), 1);

  // A node moved by code is found at its new place before any step; triggers count.
  loose->SetPosition({0, -0.6f});
  EXPECT_EQ(world.OverlapCircle({0, 0}, 0.5f, found), 3);
  EXPECT_EQ(world.OverlapCircle({10, 10}, 0.5f, found), 0);
}

TEST_F(PhysicsTest, OverlapColliderFollowsScaleAndSkipsItself) {
  Node* zone = Root()->CreateChild("zone");
  auto* catcher = zone->AddComponent<CircleCollider2D>(0.5f);
  Node* stick = Root()->CreateChild("stick");
  stick->SetPosition({0, 2});
  stick->AddComponent<RigidBody2D>(BodyType2D::Kinematic);
  auto* stickShape = stick->AddComponent<BoxCollider2D>(Vec2{0.2f, 1});

  std::array<Collider2D*, 10> found{};
  // The collider would overlap itself, so zero shows that it is left out; the stick is still out
  // of reach.
  EXPECT_EQ(catcher->OverlapCollider(found), 0);
  // A longer stick (the node's scale) reaches down into the zone.
  stick->SetLocalScale({1, 4});
  // No step has run since the scale changed, so the query itself has to take up the new size.
  ASSERT_EQ(catcher->OverlapCollider(found), 1);
  EXPECT_EQ(found[0], stickShape);
}

TEST_F(PhysicsTest, BodiesGoWithTheirComponentsAndWithReset) {
  auto& world = PhysicsWorld::Instance();
  Node* ball = Ball({0, 0});
  Node* wall = Root()->CreateChild("wall");
  wall->AddComponent<BoxCollider2D>();
  Steps(1);
  // The wall has no rigid body, yet its collider counts as a body in the world.
  EXPECT_EQ(world.bodyCount(), 2);

  // Without its rigid body the collider stays as a static shape of its own.
  Scene::Destroy(ball->GetComponent<RigidBody2D>());
  Steps(1);
  // The count stays at two because the ball's collider now has a static body in place of the
  // dynamic one.
  EXPECT_EQ(world.bodyCount(), 2);
  EXPECT_EQ(ball->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
  float y = ball->position().y;
  Steps(10);
  // An exact comparison is right here, since a static shape must not move at all.
  EXPECT_EQ(ball->position().y, y);

  Scene::Destroy(ball);
  Steps(1);
  EXPECT_EQ(world.bodyCount(), 1);

  wall->SetActive(false);
  Steps(1);
  EXPECT_EQ(world.bodyCount(), 0);
  wall->SetActive(true);
  // Reactivating brings the body back at once, without a step.
  EXPECT_EQ(world.bodyCount(), 1);

  Ball({1, 1});
  Engine::Instance().Reset();
  // The reference to the world stays usable across the reset. The node pointers from before it do
  // not, and none is used again.
  EXPECT_EQ(world.bodyCount(), 0);
  // The new scene starts a working world.
  Node* again = Ball({0, 0});
  Steps(10);
  EXPECT_LT(again->position().y, 0.0f);
}

TEST_F(PhysicsTest, FrozenGameTimeHoldsBodies) {
  Node* ball = Ball({0, 0});
  // The 20 frames still run with their full frame time, but a scale of zero lets no game time
  // pass, so the ball must not move even slightly.
  Engine::Instance().time().timeScale = 0.0;
  Steps(20);
  EXPECT_EQ(ball->position(), Vec2(0, 0));
}

}  // namespace
}  // namespace zv
