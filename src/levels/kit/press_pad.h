#pragma once

#include "engine/core/event.h"
#include "engine/input/pointer_handlers.h"
#include "engine/scene/component.h"

// An area that reports the moment a finger goes down on it and comes up again, each as the
// game time of the input itself (not of the frame that handles it), for tests of timing.
class PressPad : public zv::ClonableComponent<PressPad>,
                 public zv::IPointerDownHandler,
                 public zv::IPointerUpHandler {
 public:
  PressPad() = default;
  // Listeners belong to the code that added them to the original.
  PressPad(const PressPad&) : PressPad() {}
  PressPad& operator=(const PressPad&) = delete;

  // The game time of the press or the release.
  zv::Event<double> onPress;
  zv::Event<double> onRelease;

  void OnPointerDown(zv::PointerEventData& e) override;
  void OnPointerUp(zv::PointerEventData& e) override;
};
