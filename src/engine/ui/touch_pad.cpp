/*
 * Reports how far one finger moved since the frame began. BeginInputFrame must run before ReadAxis
 * each frame, as it moves frameStart_ up to the finger and lets go of one lifted earlier.
 */
#include "engine/ui/touch_pad.h"

#include "engine/input/event_system.h"

namespace zv {

void TouchPad::OnEnable() {
  EventSystem::Instance();
  Input::RegisterAxis(this);
}

void TouchPad::OnDisable() {
  Input::UnregisterAxis(this);
  pointerId_ = -1;
  released_ = false;
}

Vec2 TouchPad::CurrentPosition() const {
  if (released_) return releasePosition_;
  return EventSystem::Instance().PointerPosition(pointerId_).value_or(frameStart_);
}

Vec2 TouchPad::ReadAxis() const {
  if (!held()) return {};
  return (CurrentPosition() - frameStart_) * sensitivity;
}

void TouchPad::BeginInputFrame() {
  if (released_) {
    released_ = false;
    pointerId_ = -1;
  }
  if (held()) frameStart_ = CurrentPosition();
}

void TouchPad::OnPointerDown(PointerEventData& e) {
  // A second finger is ignored, unless the first has already lifted this frame.
  if (held() && !released_) return;
  pointerId_ = e.pointerId;
  released_ = false;
  frameStart_ = e.position;
}

void TouchPad::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  released_ = true;
  releasePosition_ = e.position;
}

}  // namespace zv
