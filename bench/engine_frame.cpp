// One frame of engine logic (no rendering): 5,000 nodes, a thousand of them with a
// per-frame component, 1,000 running tweens and 500 routines waiting on time or on a
// condition. Target: median at most 0.3 ms in a Release build.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/routine/routine.h"
#include "engine/runtime/engine.h"
#include "engine/scene/component.h"
#include "engine/tween/node_tweens.h"

namespace {

struct Spinner : zv::Component {
  float angle = 0;
  void Update() override {
    angle += 1.0f;
    node()->SetLocalRotation(angle);
  }
};

zv::Routine Pulse(zv::Node* n) {
  for (;;) {
    co_await zv::WaitSeconds(0.75);
    n->SetLocalScale(n->localScale().x > 1 ? 1.0f : 1.1f);
  }
}

zv::Routine WaitForFlag(const bool* flag) {
  co_await zv::WaitUntil([flag] { return *flag; });
}

void BuildScene(std::vector<zv::Node*>& nodes, const bool* flag) {
  zv::Engine::Instance().Reset();
  zv::Node* root = zv::Engine::Instance().scene().root();
  // 50 groups of 99 children: a realistic fan-out rather than one flat list.
  for (int g = 0; g < 50; ++g) {
    zv::Node* group = root->CreateRectChild("group");
    nodes.push_back(group);
    for (int i = 0; i < 99; ++i) nodes.push_back(group->CreateRectChild("item"));
  }
  for (std::size_t i = 0; i < nodes.size(); i += 5) nodes[i]->AddComponent<Spinner>();
  for (std::size_t i = 0; i < 1000; ++i) {
    zv::TweenAnchoredPosition(nodes[i * 5 + 1], {100.0f, 50.0f}, 1.0 + (i % 7) * 0.1)
        .SetLoops(-1, zv::LoopType::Yoyo);
  }
  for (std::size_t i = 0; i < 500; ++i) {
    auto* host = nodes[i * 10]->GetComponent<Spinner>();
    if (i % 2 == 0)
      zv::StartRoutine(host, Pulse(nodes[i * 10 + 2]));
    else
      zv::StartRoutine(host, WaitForFlag(flag));
  }
}

void BM_EngineFrame(benchmark::State& state) {
  std::vector<zv::Node*> nodes;
  bool flag = false;
  BuildScene(nodes, &flag);
  zv::Engine& engine = zv::Engine::Instance();
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.counters["nodes"] = static_cast<double>(nodes.size());
  state.counters["tweens"] = zv::ActiveTweenCount();
  engine.Reset();
}
BENCHMARK(BM_EngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
