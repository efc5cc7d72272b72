/*
 * Turns pointer drags into content movement in the viewport's local space, then lets a per-frame
 * step carry the motion on. The drag handlers place the content from the drag's start and leave
 * velocity alone; LateUpdate measures that velocity while the drag lasts and spends it on coasting
 * once it ends. CalculateOffset decides what counts as past an end for both, and drags, coasting
 * and normalized setters all write through SetContentPosition, which holds a disabled axis still.
 * Listeners hear of a move from LateUpdate, by comparing positions between frames, not at the
 * moment the content is moved.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/input/ui_raycaster.h"
#include "engine/runtime/engine.h"

namespace zv {

namespace {

// Gaps and hidden lengths up to this size count as zero, so float noise at an end does not start
// the spring or a division by almost nothing.
constexpr float kEpsilon = 0.001f;

float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far the content follows a drag past its end: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // The result nears viewSize but never reaches it: in a view of 100, a pull of 100 past the end
  // shows about 35.
  float s = 1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f);
  return s * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards target (no overshoot).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) with a polynomial, which stays stable for long frames. With smoothTime
  // 0.1 and dt 0.02, x is 0.4 and decay about 0.67.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step reached or crossed the target from either side; landing on it with no speed
  // is what prevents overshoot.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

}  // namespace

// Drag state, velocity and the previous position keep their defaults, so a copy made in mid-drag
// starts at rest.
ScrollView::ScrollView(const ScrollView& other)
    : ClonableComponent(other),
      ScrollViewSettings(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other) {}

Node* ScrollView::View() const {
  if (Node* v = viewport.get()) return v;
  return node();
}

bool ScrollView::Usable() const {
  return isActiveAndEnabled() && content && View();
}

Rect ScrollView::ViewBounds() const {
  return View()->rect();
}

Rect ScrollView::ContentBounds() const {
  Node* c = content.get();
  Node* view = View();
  const Rect box = c->BoundsIn(*view);
  Vec2 size = box.size();
  Vec2 center = box.center();
  Rect vb = ViewBounds();
  Vec2 excess = vb.size() - size;
  for (int axis = 0; axis < 2; ++axis) {
    if (At(excess, axis) > 0.0f) {
      // Grows the box away from the pivot. Content 40 high in a view of 100 with pivot y 1 has an
      // excess of 60: the centre drops by 30 and the top edge stays where it was.
      At(center, axis) -= At(excess, axis) * (At(c->pivot(), axis) - 0.5f);
      At(size, axis) = At(vb.size(), axis);
    }
  }
  return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Rect cb = ContentBounds();
  Rect vb = ViewBounds();
  const bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    float min = At(cb.min(), axis) + At(delta, axis);
    float max = At(cb.max(), axis) + At(delta, axis);
    float minOffset = At(vb.min(), axis) - min;
    float maxOffset = At(vb.max(), axis) - max;
    // The box is at least as large as the view, so a gap can open at one end only. A content min
    // of 10 against a view min of 0 gives -10, the move that closes it.
    if (minOffset < -kEpsilon)
      At(offset, axis) = minOffset;
    else if (maxOffset > kEpsilon)
      At(offset, axis) = maxOffset;
  }
  return offset;
}

Vec2 ScrollView::normalizedPosition() const {
  if (!content || !View()) return {};
  Rect cb = ContentBounds();
  Rect vb = ViewBounds();
  Vec2 out{};
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = At(cb.size(), axis) - At(vb.size(), axis);
    if (hidden <= kEpsilon) continue;
    // Content 300 high in a view of 100 hides 200; with its bottom 50 below the view's, this reads
    // 0.25.
    At(out, axis) = (At(vb.min(), axis) - At(cb.min(), axis)) / hidden;
  }
  return out;
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  SetAxisNormalized(0, p.x);
  SetAxisNormalized(1, p.y);
}

void ScrollView::SetAxisNormalized(int axis, float value) {
  Node* c = content.get();
  if (!c || !View() || !std::isfinite(value)) return;
  Rect cb = ContentBounds();
  Rect vb = ViewBounds();
  float hidden = At(cb.size(), axis) - At(vb.size(), axis);
  // Inverse of normalizedPosition: 0.25 of 200 hidden puts the content's min 50 below the view's.
  // The value is not clamped, so one outside 0 to 1 goes past an end.
  float wantedMin = At(vb.min(), axis) - value * hidden;
  Vec2 pos = c->anchoredPosition();
  float moved = At(pos, axis) + wantedMin - At(cb.min(), axis);
  if (std::fabs(moved - At(pos, axis)) < 0.01f) return;
  At(pos, axis) = moved;
  SetContentPosition(pos);
  At(velocity_, axis) = 0.0f;
}

void ScrollView::SetContentPosition(Vec2 anchored) {
  Node* c = content.get();
  Vec2 pos = c->anchoredPosition();
  if (!horizontal) anchored.x = pos.x;
  if (!vertical) anchored.y = pos.y;
  if (anchored == pos) return;
  c->SetAnchoredPosition(anchored);
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
  if (!Usable() || dragging_) return;
  dragging_ = true;
  dragPointer_ = e.pointerId;
  velocity_ = {};
  // Measured in the viewport, which stays put, because the content itself moves under the pointer.
  pointerStartLocal_ = UiRaycaster::ScreenToLocal(*View(), e.position);
  contentStartPosition_ = content->anchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragPointer_ || !Usable()) return;
  Vec2 local = UiRaycaster::ScreenToLocal(*View(), e.position);
  // Worked out from the start of the drag rather than the last event, so the rubber resistance
  // below is not applied again to its own result.
  Vec2 pos = contentStartPosition_ + (local - pointerStartLocal_);
  if (!horizontal) pos.x = content->anchoredPosition().x;
  if (!vertical) pos.y = content->anchoredPosition().y;
  Vec2 offset = CalculateOffset(pos - content->anchoredPosition());
  // Brings the content back to the end exactly; the elastic case then lets it out again by the
  // reduced distance.
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Vec2 view = ViewBounds().size();
    if (offset.x != 0.0f) pos.x -= RubberDelta(offset.x, view.x);
    if (offset.y != 0.0f) pos.y -= RubberDelta(offset.y, view.y);
  }
  SetContentPosition(pos);
}

// Velocity is kept here, since LateUpdate coasts on it.
void ScrollView::OnEndDrag(PointerEventData& e) {
  if (e.pointerId == dragPointer_) {
    dragging_ = false;
    dragPointer_ = -1;
  }
}

void ScrollView::OnDisable() {
  dragging_ = false;
  dragPointer_ = -1;
  velocity_ = {};
  havePrevious_ = false;
}

void ScrollView::LateUpdate() {
  if (!Usable()) return;
  float dt = static_cast<float>(Engine::Instance().time().unscaledDeltaTime);
  // The drag speed below divides by dt.
  if (dt <= 0.0f) return;
  Node* c = content.get();
  Vec2 offset = CalculateOffset({});
  if (!dragging_ && (offset.SqrLength() > 0.0f || velocity_.SqrLength() > 0.0f)) {
    Vec2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
        float target = At(pos, axis) + At(offset, axis);
        At(pos, axis) = SmoothDamp(At(pos, axis), target, v, elasticity, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
      } else if (inertia) {
        // Raising to dt makes the decay independent of frame rate: at 0.135, two half-second steps
        // leave the same share as one second.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
        At(pos, axis) += v * dt;
      } else {
        v = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
  }
  Vec2 now = c->anchoredPosition();
  if (dragging_ && inertia && havePrevious_) {
    Vec2 fresh = (now - previousPosition_) / dt;
    // Blends over several frames so one jerky frame does not set the throw speed; a 0.02 s frame
    // contributes a fifth.
    velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.0f, dt * 10.0f));
  }
  if (havePrevious_ && !(now == previousPosition_)) onValueChanged.Raise(normalizedPosition());
  // Stores the position read before the event was raised, so a move made by a listener is reported
  // next frame.
  previousPosition_ = now;
  havePrevious_ = true;
}

}  // namespace zv
