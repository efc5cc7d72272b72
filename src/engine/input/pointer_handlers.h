#pragma once

#include "engine/input/pointer_event_data.h"

namespace zv {

// Components take pointer events by implementing these interfaces. An event goes to the
// nearest node, from the one under the pointer up through its ancestors, that has an
// active component implementing the interface and accepting pointers.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // A handler that answers false is passed over (a non-interactable button).
  virtual bool AcceptsPointer() const { return true; }
};

class IPointerDownHandler : public virtual PointerHandler {
 public:
  virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler : public virtual PointerHandler {
 public:
  virtual void OnPointerUp(PointerEventData& e) = 0;
};

// Raised on release over the node that took the press, when no drag was started.
class IPointerClickHandler : public virtual PointerHandler {
 public:
  virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler : public virtual PointerHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler : public virtual PointerHandler {
 public:
  virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler : public virtual PointerHandler {
 public:
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace zv
