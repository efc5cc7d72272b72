/*
 * Passes each press and release on to listeners, stamped with the event system's event time.
 */
#include "levels/kit/press_pad.h"

#include "engine/input/event_system.h"

void PressPad::OnPointerDown(zv::PointerEventData&) {
  onPress.Raise(zv::EventSystem::Instance().eventTime());
}

void PressPad::OnPointerUp(zv::PointerEventData&) {
  onRelease.Raise(zv::EventSystem::Instance().eventTime());
}
