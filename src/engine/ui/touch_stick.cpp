/*
 * Turns a finger's offset from the node's centre into an axis value, with the keyboard as
 * fallback. ReadAxis computes it on demand from the pointer's position, and LateUpdate places the
 * knob from the same result, so keys move it too.
 */
#include "engine/ui/touch_stick.h"

#include <algorithm>

#include "engine/input/event_system.h"
#include "engine/input/ui_raycaster.h"

namespace zv {

void TouchStick::OnEnable() {
  EventSystem::Instance();
  Input::RegisterAxis(this);
}

void TouchStick::OnDisable() {
  Input::UnregisterAxis(this);
  pointerId_ = -1;
  if (Node* k = knob.get()) k->SetAnchoredPosition({});
}

Vec2 TouchStick::ReadAxis() const {
  if (held()) return FingerDeflection();
  return keyboardControl ? Input::KeyboardStick() : Vec2{};
}

Vec2 TouchStick::FingerDeflection() const {
  auto screen = EventSystem::Instance().PointerPosition(pointerId_);
  if (!screen || !node() || radius <= 0.0f) return {};
  Vec2 local = UiRaycaster::ScreenToLocal(*node(), *screen);
  Vec2 d = (local - node()->rect().center()) / radius;
  // Keeps the direction: at radius 150 an offset of (300, 400) becomes (0.6, 0.8).
  if (d.SqrLength() > 1.0f) d = d.Normalized();
  return {std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f)};
}

void TouchStick::OnPointerDown(PointerEventData& e) {
  if (held()) return;
  pointerId_ = e.pointerId;
}

void TouchStick::OnPointerUp(PointerEventData& e) {
  if (e.pointerId == pointerId_) pointerId_ = -1;
}

void TouchStick::LateUpdate() {
  if (Node* k = knob.get()) k->SetAnchoredPosition(ReadAxis() * radius);
}

}  // namespace zv
