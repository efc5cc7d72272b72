#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace zv::testing {

// A graphic that draws nothing: enough to be hit by the pointer.
class Box : public Graphic {
 protected:
  void OnDraw(const UiDrawContext&, const Affine&, const Color&) override {}
};

// Logs every pointer event it takes as "kind:node".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(PointerEventData& e) override { Add("click", e); }
  void OnBeginDrag(PointerEventData& e) override {
    beginDelta = e.delta;
    Add("begin", e);
  }
  void OnDrag(PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Add("end", e); }
  Vec2 beginDelta{};

 private:
  void Add(const char* kind, const PointerEventData& e) {
    std::string entry = fmt::format("{}:{}", kind, node()->name());
    if (e.pointerId) entry += fmt::format("#{}", e.pointerId);
    log_->push_back(std::move(entry));
  }
  std::vector<std::string>* log_;
};

// A fresh scene with one canvas of 1080 x 1920 design units (no display is open).
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().Reset();
    EventSystem::Instance();
    canvas = Engine::Instance().scene().root()->CreateRectChild("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override { Engine::Instance().Reset(); }

  // A box with its lower-left corner at (x, y) in canvas units.
  Node* AddBox(Node* parent, const std::string& name, Rect r) {
    Node* n = parent->CreateRectChild(name);
    n->SetAnchors({0, 0}, {0, 0});
    n->SetPivot({0, 0});
    n->SetSizeDelta(r.size());
    // Children are placed relative to their parent's lower-left corner.
    n->SetAnchoredPosition(r.min());
    n->AddComponent<Box>();
    return n;
  }
  Recorder* Record(Node* n) { return n->AddComponent<Recorder>(&log); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Instance().Frame(1.0 / 60.0);
  }
  EventSystem& events() { return EventSystem::Instance(); }
  void Tap(Vec2 at, int pointer = 0) {
    events().PostPointerDown(pointer, at);
    Step();
    events().PostPointerUp(pointer, at);
    Step();
  }
  // Press, move in `steps` frames by `by` in total, release.
  void Drag(Vec2 from, Vec2 by, int steps = 4, int pointer = 0) {
    events().PostPointerDown(pointer, from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      events().PostPointerMove(pointer, from + by * (static_cast<float>(i) / steps));
      Step();
    }
    events().PostPointerUp(pointer, from + by);
    Step();
  }

  Node* canvas = nullptr;
  std::vector<std::string> log;
};

}  // namespace zv::testing
