/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and handle nodes. Pointer
 * events and the per-frame poll both lead through FollowPointer, which turns a screen position
 * into a fraction of the track, and on to Set, where value changes are clamped, drawn and
 * announced. One pointer at a time is followed, remembered in pointerId_, with -1 for none.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/event_system.h"
#include "engine/input/ui_raycaster.h"
#include "engine/ui/canvas_group.h"

namespace zv {

Slider::Slider(const Slider& other)
    : ClonableComponent(other),
      SliderSettings(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IDragHandler(other) {}

float Slider::Clamp(float v) const {
  if (!std::isfinite(v)) v = min_;
  // std::clamp needs ordered bounds; sorting them lets a range run downwards, with max below min.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetRange(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  min_ = min;
  max_ = max;
  // Runs after both bounds are stored because Clamp reads them. Even an unchanged value needs
  // redrawing, as it now stands at another fraction of the range.
  Set(value_, true);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  float next = Clamp(v);
  bool changed = next != value_;
  value_ = next;
  UpdateVisuals();
  // Raised last, so listeners find the new value and visuals in place.
  if (changed && notify) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetInteractable(bool on) {
  interactable_ = on;
  // Lets go of the pointer, so a finger still held down does not resume when the slider is
  // switched on again.
  if (!on) pointerId_ = -1;
}

bool Slider::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

void Slider::OnPointerDown(PointerEventData& e) {
  pointerId_ = e.pointerId;
  FollowPointer(e.position);
}

void Slider::OnPointerUp(PointerEventData& e) {
  if (e.pointerId == pointerId_) pointerId_ = -1;
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.pointerId == pointerId_) FollowPointer(e.position);
}

void Slider::FollowPointer(Vec2 screen) {
  if (!IsInteractable() || !node()) return;
  // The value runs along the fill rect's parent (the fill area) when there is one.
  Node* track = node();
  // The fill itself cannot serve as the track, since its size changes with the value.
  if (Node* fill = fillRect.get(); fill && fill->parent()) track = fill->parent();
  Rect r = track->rect();
  Vec2 local = UiRaycaster::ScreenToLocal(*track, screen);
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float length = vertical ? r.height : r.width;
  if (length <= 0.0f) return;
  float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
  // Local y grows upwards, so a press at 50 on a track 200 high gives 0.25, or 0.75 for
  // TopToBottom.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnEnable() {
  UpdateVisuals();
}

void Slider::Update() {
  // Follow the finger from the first movement, before a drag is recognised.
  if (pointerId_ < 0) return;
  EventSystem& events = EventSystem::Instance();
  // Also ends the press when the pointer was lifted without OnPointerUp arriving here.
  if (!events.IsPointerDown(pointerId_)) {
    pointerId_ = -1;
    return;
  }
  if (auto at = events.PointerPosition(pointerId_)) FollowPointer(*at);
}

void Slider::LateUpdate() {
  Graphic* g = targetGraphic.get();
  if (!g && node()) g = node()->GetComponent<Graphic>();
  // Applied each frame because a canvas group can change IsInteractable without any call on the
  // slider.
  look_.Apply(g, nullptr, IsInteractable() ? Color::White() : disabledColor, 1.0f);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = vertical ? 1 : 0;
  auto set = [axis](Vec2 v, float value) {
    if (axis == 0)
      v.x = value;
    else
      v.y = value;
    return v;
  };
  if (Node* fill = fillRect.get()) {
    // At t 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed. The zero size
    // delta below makes it match those anchors exactly.
    Vec2 min = set({0, 0}, reverse ? 1.0f - t : 0.0f);
    Vec2 max = set({1, 1}, reverse ? 1.0f : t);
    fill->SetAnchors(min, max);
    fill->SetSizeDelta({});
    fill->SetAnchoredPosition({});
  }
  if (Node* handle = handleRect.get()) {
    float at = reverse ? 1.0f - t : t;
    // Both anchors meet at the value along the axis and span the parent across it. The size delta
    // is left alone, so the handle keeps its own length.
    handle->SetAnchors(set({0, 0}, at), set({1, 1}, at));
    handle->SetAnchoredPosition({});
  }
}

}  // namespace zv
