#pragma once

#include "engine/math/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/object.h"

namespace zv {

// What a pointer handler is told about one pointer (the mouse is pointer 0, touches are
// 1 + their finger index). Positions are screen points in design
// units: the canvas's design space, origin at its lower-left corner, y up.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{};
  // Movement since the previous event of this pointer.
  Vec2 delta{};
  Vec2 pressPosition{};
  double pressTime = 0.0;
  // The node under the pointer when it went down, and the ones that took the press and
  // the drag (the nearest ancestors with a handler).
  Handle<Node> pointerCurrentRaycast;
  Handle<Node> pointerPressRaycast;
  Handle<Node> pointerPress;
  Handle<Node> pointerDrag;
  // The camera that draws what was pressed (empty for overlay UI, whose world space is
  // the screen's design space).
  Handle<Component> pressEventCamera;
  bool dragging = false;
  bool eligibleForClick = false;
  // Set by a handler that wants the event not to bubble further (unused by the built-in
  // routing, which stops at the first handler anyway; kept for handlers that chain).
  bool used = false;
};

}  // namespace zv
