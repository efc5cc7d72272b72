#pragma once

#include "engine/core/event.h"
#include "engine/physics/trigger_listener_2d.h"
#include "engine/scene/component.h"

namespace zv {
class Collider2D;
}

// Forwards "another collider entered this node's trigger" to onTriggerEvent.
class OnTriggerEnterEvent : public zv::ClonableComponent<OnTriggerEnterEvent>,
                            public zv::TriggerListener2D {
 public:
  OnTriggerEnterEvent() = default;
  // A copy starts without callbacks: they belong to whoever subscribed to the original.
  OnTriggerEnterEvent(const OnTriggerEnterEvent& other) : ClonableComponent(other) {}

  zv::Event<zv::Collider2D*> onTriggerEvent;

  void OnTriggerEnter2D(zv::Collider2D* other) override;
};
