#include "engine/input/event_system.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/input/input.h"
#include "engine/input/press_log.h"
#include "engine/input/ui_raycaster.h"
#include "engine/runtime/engine.h"

namespace zv {

namespace {

// Calls every accepting handler of type T on exactly this node.
template <typename T, typename F>
bool ExecuteOn(Node* node, F&& call) {
  auto handlers = EventSystem::HandlersOn<T>(node);
  for (T* h : handlers) call(*h);
  return !handlers.empty();
}

}  // namespace

EventSystem& EventSystem::Instance() {
  static EventSystem system;
  return system;
}

EventSystem::EventSystem() {
  Engine& engine = Engine::Instance();
  engine.onInput.Add([this] { Process(); });
  engine.onReset.Add([this] { Reset(); });
}

void EventSystem::PostPointerDown(int pointerId, Vec2 screen, double age) {
  queue_.push_back({Kind::Down, pointerId, screen, Key::Escape, age});
}
void EventSystem::PostPointerMove(int pointerId, Vec2 screen) {
  queue_.push_back({Kind::Move, pointerId, screen});
}
void EventSystem::PostPointerUp(int pointerId, Vec2 screen, double age) {
  queue_.push_back({Kind::Up, pointerId, screen, Key::Escape, age});
}
void EventSystem::PostPointerCancel(int pointerId) {
  queue_.push_back({Kind::Cancel, pointerId, {}});
}
void EventSystem::PostKey(Key key, bool down, double age) {
  queue_.push_back({down ? Kind::KeyDown : Kind::KeyUp, 0, {}, key, age});
}
void EventSystem::PostPointerDownAt(int pointerId, Vec2 screen, double gameTime) {
  queue_.push_back({Kind::Down, pointerId, screen, Key::Escape, 0.0, gameTime});
}
void EventSystem::PostPointerUpAt(int pointerId, Vec2 screen, double gameTime) {
  queue_.push_back({Kind::Up, pointerId, screen, Key::Escape, 0.0, gameTime});
}
void EventSystem::PostKeyAt(Key key, bool down, double gameTime) {
  queue_.push_back({down ? Kind::KeyDown : Kind::KeyUp, 0, {}, key, 0.0, gameTime});
}

double EventSystem::eventTime() const {
  return Engine::Instance().time().time - eventLead_;
}

namespace {

// An input's age in real seconds as game seconds before the frame's time: the frame's
// real interval maps onto its game step (time scale and stall cap included), and input
// older than the interval counts from its start.
double GameLead(double age) {
  const Time& t = Engine::Instance().time();
  if (!(age > 0.0) || t.unscaledDeltaTime <= 0.0) return 0.0;
  return std::min(age, t.unscaledDeltaTime) / t.unscaledDeltaTime * t.deltaTime;
}

// The age, in real seconds before the frame's clock reading, of input stamped with a game
// time inside the frame's step: the inverse of GameLead.
double AgeOf(double gameTime) {
  const Time& t = Engine::Instance().time();
  if (!(t.deltaTime > 0.0)) return 0.0;
  const double lead = std::clamp(t.time - gameTime, 0.0, t.deltaTime);
  return lead / t.deltaTime * t.unscaledDeltaTime;
}

// The same lead in real seconds.
double RealLead(double age) {
  const Time& t = Engine::Instance().time();
  if (!(age > 0.0) || t.unscaledDeltaTime <= 0.0) return 0.0;
  return std::min(age, t.unscaledDeltaTime);
}

}  // namespace

void EventSystem::LogPress(const Raw& r) const {
  if (!inputClock_ || !PressLog::enabled()) return;
  const double clock = *inputClock_ - RealLead(r.age);
  switch (r.kind) {
    case Kind::Down:
      PressLog::Write("pointer-down", std::to_string(r.pointerId), clock);
      break;
    case Kind::Up:
      PressLog::Write("pointer-up", std::to_string(r.pointerId), clock);
      break;
    // Keys count when they change (auto-repeat and releases of keys not held do not).
    case Kind::KeyDown:
      if (!Input::GetKey(r.key)) PressLog::Write("key-down", KeyName(r.key), clock);
      break;
    case Kind::KeyUp:
      if (Input::GetKey(r.key)) PressLog::Write("key-up", KeyName(r.key), clock);
      break;
    default:
      break;
  }
}

void EventSystem::Process() {
  Input::BeginFrame();
  // Handlers may post more input (a screen that taps for the player); that waits for
  // the next frame.
  std::vector<Raw> batch;
  batch.swap(queue_);
  // Stamped input not yet due waits for a later frame, and what came after it with it.
  const double now = Engine::Instance().time().time;
  auto notDue =
      std::find_if(batch.begin(), batch.end(), [now](const Raw& r) { return r.at && *r.at > now; });
  queue_.assign(std::make_move_iterator(notDue), std::make_move_iterator(batch.end()));
  batch.erase(notDue, batch.end());
  for (Raw& r : batch) {
    if (r.at) r.age = AgeOf(*r.at);
    eventLead_ = GameLead(r.age);
    LogPress(r);
    switch (r.kind) {
      case Kind::Down:
        HandleDown(PointerFor(r.pointerId), r.position);
        break;
      case Kind::Move: {
        Pointer& p = PointerFor(r.pointerId);
        p.pendingPosition = r.position;
        p.movePending = true;
        break;
      }
      case Kind::Up:
        HandleUp(PointerFor(r.pointerId), r.position, false);
        break;
      case Kind::Cancel: {
        Pointer& p = PointerFor(r.pointerId);
        HandleUp(p, p.movePending ? p.pendingPosition : p.data.position, true);
        break;
      }
      case Kind::KeyDown:
        Input::SetKeyState(r.key, true, eventTime());
        break;
      case Kind::KeyUp:
        Input::SetKeyState(r.key, false, eventTime());
        break;
    }
  }
  eventLead_ = 0.0;
  // Moves are folded into one step per pointer and frame, so a drag's delta is the
  // movement over the frame whatever the event rate of the device.
  for (Pointer& p : pointers_) FlushMove(p);
  onInputHandled.Raise();
}

void EventSystem::Reset() {
  queue_.clear();
  pointers_.clear();
  Input::Reset();
}

bool EventSystem::IsPointerDown(int pointerId) const {
  const Pointer* p = FindPointer(pointerId);
  return p && p->pressed;
}

std::optional<Vec2> EventSystem::PointerPosition(int pointerId) const {
  const Pointer* p = FindPointer(pointerId);
  if (!p) return std::nullopt;
  return p->data.position;
}

std::size_t EventSystem::pressedPointerCount() const {
  return static_cast<std::size_t>(std::count_if(pointers_.begin(), pointers_.end(),
                                                [](const Pointer& p) { return p.pressed; }));
}

Node* EventSystem::RaycastTopmost(Vec2 screen) const {
  return UiRaycaster::Cast(screen).node;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
  for (Pointer& p : pointers_)
    if (p.data.pointerId == id) return p;
  Pointer& p = pointers_.emplace_back();
  p.data.pointerId = id;
  return p;
}

const EventSystem::Pointer* EventSystem::FindPointer(int id) const {
  for (const Pointer& p : pointers_)
    if (p.data.pointerId == id) return &p;
  return nullptr;
}

void EventSystem::HandleDown(Pointer& p, Vec2 screen) {
  if (p.pressed) HandleUp(p, p.data.position, true);
  p.movePending = false;
  PointerEventData& d = p.data;
  d.delta = {};
  d.position = screen;
  d.pressPosition = screen;
  d.pressTime = Engine::Instance().time().unscaledTime;
  d.dragging = false;
  d.eligibleForClick = true;
  d.used = false;
  p.pressed = true;

  UiRaycaster::Hit hit = UiRaycaster::Cast(screen);
  d.pointerCurrentRaycast = hit.node;
  d.pointerPressRaycast = hit.node;
  d.pressEventCamera = hit.camera;

  Node* press = FindHandlerNode<IPointerDownHandler>(hit.node);
  d.pointerPress = press;
  if (press) ExecuteOn<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(d); });
  // A node that only listens for clicks still takes the press.
  if (!press) d.pointerPress = FindHandlerNode<IPointerClickHandler>(hit.node);

  Node* drag = FindHandlerNode<IBeginDragHandler>(hit.node);
  Node* dragOnly = FindHandlerNode<IDragHandler>(hit.node);
  // The nearer of the two takes the drag.
  if (!drag || (dragOnly && dragOnly->IsChildOf(drag))) drag = dragOnly;
  d.pointerDrag = drag;
}

void EventSystem::FlushMove(Pointer& p) {
  if (!p.movePending) return;
  p.movePending = false;
  PointerEventData& d = p.data;
  d.delta = p.pendingPosition - d.position;
  d.position = p.pendingPosition;
  if (!p.pressed) return;
  Node* drag = d.pointerDrag.get();
  if (!drag) return;
  if (!d.dragging) {
    if ((d.position - d.pressPosition).Length() < dragThreshold) return;
    d.dragging = true;
    ExecuteOn<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(d); });
    // A press that turned into a drag of something else (a button in a scroll view)
    // is released and no longer clicks.
    Node* press = d.pointerPress.get();
    if (press && press != drag) {
      ExecuteOn<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
      d.pointerPress = nullptr;
    }
    d.eligibleForClick = false;
  }
  if (Node* dragNow = d.pointerDrag.get(); dragNow && d.delta.SqrLength() > 0.0f)
    ExecuteOn<IDragHandler>(dragNow, [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::HandleUp(Pointer& p, Vec2 screen, bool cancelled) {
  if (!p.pressed) {
    p.movePending = false;
    p.data.position = screen;
    return;
  }
  p.pendingPosition = screen;
  p.movePending = p.movePending || screen != p.data.position;
  FlushMove(p);
  PointerEventData& d = p.data;
  UiRaycaster::Hit hit = cancelled ? UiRaycaster::Hit{} : UiRaycaster::Cast(screen);
  d.pointerCurrentRaycast = hit.node;

  if (Node* press = d.pointerPress.get()) {
    ExecuteOn<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
    Node* clickTarget = FindHandlerNode<IPointerClickHandler>(hit.node);
    if (!cancelled && d.eligibleForClick && clickTarget == press)
      ExecuteOn<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
  }
  if (Node* drag = d.pointerDrag.get(); drag && d.dragging)
    ExecuteOn<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(d); });

  p.pressed = false;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.pointerPressRaycast = nullptr;
}

}  // namespace zv
