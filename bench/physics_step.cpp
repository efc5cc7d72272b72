// One physics step with 300 dynamic bodies moving and colliding in a closed box.
#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/runtime/engine.h"

namespace {

using namespace zv;

void BuildScene(int bodies, bool gravity) {
  Engine::Instance().Reset();
  Random::InitState(7);
  PhysicsWorld::Instance().SetGravity(gravity ? Vec2{0, -9.81f} : Vec2{0, 0});
  Node* root = Engine::Instance().scene().root();
  Node* walls = root->CreateChild("walls");
  walls->AddComponent<EdgeCollider2D>(
      std::vector<Vec2>{{-12, -16}, {12, -16}, {12, 16}, {-12, 16}, {-12, -16}});
  for (int i = 0; i < bodies; ++i) {
    Node* n = root->CreateChild("body");
    n->SetPosition({Random::Range(-11.0f, 11.0f), Random::Range(-15.0f, 15.0f)});
    auto* rb = n->AddComponent<RigidBody2D>();
    rb->SetVelocity({Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f)});
    Collider2D* c = (i % 2 == 0) ? static_cast<Collider2D*>(n->AddComponent<CircleCollider2D>(0.3f))
                                 : n->AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    c->SetBounciness(gravity ? 0.3f : 1.0f);
    c->SetFriction(gravity ? 0.4f : 0.0f);
  }
  // Let the first overlaps resolve so the measured steps are ordinary ones.
  for (int i = 0; i < 20; ++i) PhysicsWorld::Instance().Step(0.02f);
}

void BM_PhysicsStep(benchmark::State& state) {
  bool gravity = state.range(1) != 0;
  BuildScene(static_cast<int>(state.range(0)), gravity);
  int steps = 0;
  for (auto _ : state) {
    PhysicsWorld::Instance().Step(0.02f);
    // A heap under gravity falls asleep; rebuild it now and then so steps stay busy.
    if (gravity && ++steps % 200 == 0) {
      state.PauseTiming();
      BuildScene(static_cast<int>(state.range(0)), gravity);
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_PhysicsStep)
    ->ArgsProduct({{300}, {0, 1}})
    ->ArgNames({"bodies", "gravity"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
