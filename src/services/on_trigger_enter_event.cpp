/*
 * Turns the physics trigger callback into an event others can subscribe to.
 */
#include "services/on_trigger_enter_event.h"

void OnTriggerEnterEvent::OnTriggerEnter2D(zv::Collider2D* other) {
  onTriggerEvent.Raise(other);
}
